#include "invoicing/gRozlProdMed.h"

#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "invoicing/ZdarzeniaDoRozliczenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"

#include <QVBoxLayout>

using namespace rozliczenie;

namespace {

bool Wizytowy(const QString& rodzaj) {
    return rodzaj == u"P" || rodzaj == u"Z" || rodzaj == u"D";
}

} // namespace

TdlgRozlProdMed::TdlgRozlProdMed(QWidget* parent) : TdlgDialogs(parent) {
    setObjectName(QStringLiteral("dlgRozlProdMed"));
    setWindowTitle(QStringLiteral("Rozliczenie produktu"));
    m_wykaz = ListaZdarzen(
        *this, acnZapisz,
        [this] {
            const int n = Zaznaczone(*m_wykaz);
            if (Wizytowy(FRodzajCeny) && n != 1)
                throw EKvnError(QStringLiteral("Można zaznaczyć tylko jedną wizytę"));
            if (FRodzajCeny == u"O" && n != 1)
                throw EKvnError(QStringLiteral("Można zaznaczyć tylko jeden pobyt na oddziale"));
            if (!Question(QStringLiteral("Czy zapisać wskazane dane ?")))
                throw EKvnAbort();
        },
        [this] { Zapisz(); });
}

TdlgRozlProdMed::~TdlgRozlProdMed() = default;

TKontekstRozliczeniaProduktu TKontekstRozliczeniaProduktu::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmRozliczaniePacjenta*>(AParam)};
}

void TdlgRozlProdMed::Install() {
    if (!FdmRozliczaniePacjenta)
        FdmRozliczaniePacjenta = Kontekst<TKontekstRozliczeniaProduktu>().Rozliczenie;
    if (!FdmRozliczaniePacjenta || !MaWiersz(FdmRozliczaniePacjenta->WykonaniaProdMed()))
        throw EKvnError(QStringLiteral("Brak produktu do rozliczenia"));
    TdlgDialogs::Install();
    const KvnDataSet& p = *FdmRozliczaniePacjenta->WykonaniaProdMed();
    setWindowTitle(TekstJesliJest(p, QStringLiteral("NazwiskoImiePacjenta")) +
                   QStringLiteral(" - rozliczanie : ") + TekstJesliJest(p, QStringLiteral("OpisCeny")));
    FPacjent = Liczba(p, "PACJENT");
    FPobyt = Liczba(p, "POBYT");
    FCenaSprzedazy = Liczba(p, "CENASPRZEDAZY");
    FRodzajCeny.clear();
    FCenySprzed.clear();
    FKlucze.clear();
    QStringList linie;
    if (FCenaSprzedazy > 0) {
        FRodzajCeny = RodzajCeny(FCenaSprzedazy);
        if (FRodzajCeny == u"W") {
            // Each component of a composite price lists its own events, in the order read.
            for (const auto& [typ, skladnik, rodzaj] : rozliczenie::SkladnikiCeny(FCenaSprzedazy)) {
                if (typ == u"R")
                    Wylicz(FCenaSprzedazy, QStringLiteral("R"), skladnik, linie);
                else if (typ == u"S")
                    Wylicz(FCenaSprzedazy, QStringLiteral("S"), skladnik, linie);
                else if (typ == u"I" && rodzaj != u"W")
                    Wylicz(skladnik, rodzaj, 0, linie);
            }
        } else {
            Wylicz(FCenaSprzedazy, FRodzajCeny, 0, linie);
        }
    }
    m_wykaz->SetLocalDictionary(linie);
    ActionList()->UpdateFormState(true, true);
}

void TdlgRozlProdMed::Wylicz(int AC, const QString& ARodzaj, int AX, QStringList& ALinie) {
    TZrodlo zrodlo;
    QString zaklad;
    if (ARodzaj == u"R") {
        zrodlo = TZrodlo::Procedury;
        zaklad = QStringLiteral("H.Zaklad");
    } else if (ARodzaj == u"S") {
        zrodlo = TZrodlo::Swiadczenia;
        zaklad = QStringLiteral("SP.Zaklad");
    } else if (Wizytowy(ARodzaj)) {
        zrodlo = TZrodlo::Wizyty;
        zaklad = QStringLiteral("R.Zaklad");
    } else if (ARodzaj == u"O") {
        zrodlo = TZrodlo::Pobyty;
        zaklad = QStringLiteral("R.Zaklad");
    } else if (ARodzaj == u"L") {
        zrodlo = TZrodlo::Leki;
        zaklad = QStringLiteral("R.Zaklad");
    } else {
        return;
    }
    TCenyZdarzen c;
    c.zlaczenie = QStringLiteral("JOIN CenySprzedazy C ON C.Klucz = :cena ");
    c.parametryZlaczenia = {AC};
    c.warunki << WarunekJednostek(zaklad);
    c.lacznikPozycji = QStringLiteral(" --> ");
    c.lacznikLeku = QStringLiteral(" --> ");
    c.drugieImie = true;
    if (zrodlo == TZrodlo::Procedury || zrodlo == TZrodlo::Swiadczenia) {
        // Without a component given, the price's first one of the kind; a price with none takes
        // every procedure (or service).
        const int x = AX > 0 ? AX : rozliczenie::PierwszySkladnikCeny(AC, ARodzaj);
        if (x > 0) {
            c.warunki << (zrodlo == TZrodlo::Procedury ? QStringLiteral("H.Procedura = :x")
                                                       : QStringLiteral("SP.Swiadczenie = :x"));
            c.parametryWarunkow << x;
        }
    }
    for (const TZdarzenie& z : rozliczenie::Zdarzenia(zrodlo, FPacjent, FPobyt, c)) {
        ALinie << z.klucz + u'=' + z.opis;
        FKlucze << z.klucz;
        FCenySprzed << QString::number(AC) + u'=' + z.typ;
    }
}

void TdlgRozlProdMed::Zapisz() {
    for (int i = 0; i < m_wykaz->count() && i < FCenySprzed.size(); ++i)
        if (m_wykaz->item(i)->checkState() == Qt::Checked)
            DopiszSkladnik(*FdmRozliczaniePacjenta, FPacjent, FKlucze.at(i),
                           FCenySprzed.at(i).section(u'=', 1), FCenySprzed.at(i).section(u'=', 0, 0).toInt());
}
