#include "invoicing/gPropProdMed.h"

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

#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace rozliczenie;

TdlgPropProdMed::TdlgPropProdMed(QWidget* parent) : TdlgDialogs(parent) {
    setObjectName(QStringLiteral("dlgPropProdMed"));
    setWindowTitle(QStringLiteral("Wykaz produktów medycznych do rozliczenia"));
    m_wykaz = ListaZdarzen(
        *this, acnZapisz,
        [] {
            if (!Question(QStringLiteral("Czy zapamiętać wskazane dane ?")))
                throw EKvnAbort();
        },
        [this] { Zapisz(); });
    m_wykaz->OnClickCheck = [this](QObject*) { WykazClickCheck(); };
}

TdlgPropProdMed::~TdlgPropProdMed() = default;

TKontekstPropozycjiProduktow TKontekstPropozycjiProduktow::ZArgumentow(const TKvnArgs& AArgs,
                                                                       QObject* AParam) {
    return {qobject_cast<TdmRozliczaniePacjenta*>(AParam),
            AArgs.ArgsAsInteger(0),
            AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsString(3),
            QDate(1899, 12, 30).addDays(AArgs.ArgsAsInteger(4)),
            AArgs.ArgsAsInteger(5)};
}

void TdlgPropProdMed::Install() {
    const TKontekstPropozycjiProduktow& kontekst = Kontekst<TKontekstPropozycjiProduktow>();
    FdmRozliczaniePacjenta = kontekst.Rozliczenie;
    if (!FdmRozliczaniePacjenta)
        throw EKvnError(QStringLiteral("Brak danych rozliczenia pacjenta"));
    TdlgDialogs::Install();
    FKontekst = kontekst;
    FKontekst.Pakiet = kontekst.Pakiet.section(u'|', 0, 0);
    FCenySprzed.clear();
    FCenySkladnikow.clear();
    FZdarzenia.clear();
    FOpisy.clear();

    QList<TZdarzenie> propozycje;
    for (const auto& [zrodlo, ceny] :
         Odczyty(FKontekst.Firma, FKontekst.Pakiet, FKontekst.Data, FKontekst.Lekarz))
        propozycje << rozliczenie::Zdarzenia(zrodlo, FKontekst.Pacjent, FKontekst.Pobyt, ceny);
    for (const TZdarzenie& z : std::as_const(propozycje)) {
        FOpisy << z.opis;
        FZdarzenia << z.klucz + u'=' + z.typ;
        FCenySprzed << QString::number(z.cena) + u'=' + z.rodzaj;
        FCenySkladnikow << QString::number(z.cena);
    }

    // Composite prices that include a proposal's price: the same event under the composite one.
    QHash<int, QList<std::pair<int, QString>>> zlozone;
    QStringList opisy = FOpisy;
    for (int i = 0; i < propozycje.size(); ++i) {
        const int cenaI = propozycje.at(i).cena;
        if (!zlozone.contains(cenaI))
            zlozone.insert(cenaI, rozliczenie::CenyZlozoneZeSkladnikiem(cenaI));
        for (const auto& [klucz, nazwa] : zlozone.value(cenaI)) {
            opisy << nazwa + QStringLiteral(" --> ") + FOpisy.at(i);
            FZdarzenia << FZdarzenia.at(i);
            FCenySprzed << QString::number(klucz) + QStringLiteral("=W");
            FCenySkladnikow << QString::number(cenaI);
        }
    }
    QStringList linie;
    for (int n = 0; n < opisy.size(); ++n)
        linie << QString::number(n + 1) + u'=' + opisy.at(n);
    m_wykaz->SetLocalDictionary(linie);
    ActionList()->UpdateFormState(true, true);
}

QList<std::pair<TZrodlo, TCenyZdarzen>> TdlgPropProdMed::Odczyty(int AFirma, const QString& APakiet,
                                                                 const QDate& AData, int ALekarz) {
    // The conditions every reading puts on its price C.
    QStringList warunki{WarunekAktualnejCeny()};
    QVariantList parametry;
    if (AFirma > 0)
        warunki << WarunekCenyFirmowej(AFirma, AData, APakiet, parametry);
    QStringList warunkiLekarza = warunki;
    QVariantList parametryLekarza = parametry;
    if (ALekarz > 0)
        warunkiLekarza << WarunekLekarza(ALekarz, parametryLekarza);

    const QString cena = QStringLiteral("JOIN CenySprzedazy C ON C.Klucz = SC.CenaSprzedazy ");
    const QString jednostki = QStringLiteral(
        "JOIN JednostkiWykonujace JW ON JW.Zaklad = R.Zaklad JOIN CenySprzedazy C ON C.Klucz = "
        "JW.CenaSprzedazy ");
    const struct {
        TZrodlo zrodlo;
        QString zlaczenie;
        bool lekarz;
    } odczyty[] = {
        {TZrodlo::Procedury,
         QStringLiteral("JOIN SkladnikiCen SC ON SC.Typ = 'R' AND SC.Skladnik = H.Procedura ") + cena, true},
        {TZrodlo::Swiadczenia,
         QStringLiteral("JOIN SkladnikiCen SC ON SC.Typ = 'S' AND SC.Skladnik = SW.Klucz ") + cena, true},
        {TZrodlo::Wizyty,
         jednostki +
             QStringLiteral("AND C.Rodzaj IN ('P', 'Z', 'D') AND (C.TypWizyty IS NULL OR C.TypWizyty = "
                            "'' OR C.TypWizyty = R.TypWizyty) "),
         true},
        {TZrodlo::Pobyty, jednostki + QStringLiteral("AND C.Rodzaj = 'O' "), true},
        {TZrodlo::Leki, jednostki + QStringLiteral("AND C.Rodzaj = 'L' "), false},
    };
    QList<std::pair<TZrodlo, TCenyZdarzen>> wynik;
    for (const auto& o : odczyty) {
        TCenyZdarzen c;
        c.zlaczenie = o.zlaczenie;
        c.warunki = o.lekarz ? warunkiLekarza : warunki;
        c.parametryWarunkow = o.lekarz ? parametryLekarza : parametry;
        wynik << std::pair{o.zrodlo, c};
    }
    return wynik;
}

void TdlgPropProdMed::WykazClickCheck() {
    const QSignalBlocker blocker(m_wykaz);
    QSet<QString> zajete;
    for (int i = 0; i < m_wykaz->count() && i < FZdarzenia.size(); ++i)
        if (m_wykaz->item(i)->checkState() == Qt::Checked)
            zajete.insert(FZdarzenia.at(i));
    for (int i = 0; i < m_wykaz->count() && i < FZdarzenia.size(); ++i) {
        QListWidgetItem* it = m_wykaz->item(i);
        const bool wolne = it->checkState() == Qt::Checked || !zajete.contains(FZdarzenia.at(i));
        it->setFlags(wolne ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
    }
    ActionList()->UpdateFormState(true, true);
}

void TdlgPropProdMed::Zapisz() {
    FWykonania.clear();
    TdmRozliczaniePacjenta& dm = *FdmRozliczaniePacjenta;
    TKvnClientDataSet& produkty = *dm.WykonaniaProdMed();
    for (int i = 0; i < m_wykaz->count() && i < FZdarzenia.size(); ++i) {
        if (m_wykaz->item(i)->checkState() != Qt::Checked)
            continue;
        const int cena = FCenySprzed.at(i).section(u'=', 0, 0).toInt();
        const QString rodzaj = FCenySprzed.at(i).section(u'=', 1);
        const QString klucz = FZdarzenia.at(i).section(u'=', 0, 0);
        const QString typ = FZdarzenia.at(i).section(u'=', 1);
        // One product takes every ticked event of a composite or drug price.
        const bool grupowana = rodzaj == u"W" || rodzaj == u"L";
        QString grupa;
        for (const QString& l : std::as_const(FWykonania))
            if (grupowana && l.section(u'=', 0, 0) == QString::number(cena))
                grupa = l.section(u'=', 1);
        if (grupa.isEmpty() || !produkty.Locate(QStringLiteral("KLUCZ"), grupa.toInt())) {
            dm.NoweWykonaniaProdMed();
            produkty.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(FKontekst.Pacjent);
            produkty.FieldByName(QStringLiteral("DATA")).SetAsDateTime(FKontekst.Data.startOfDay());
            produkty.FieldByName(QStringLiteral("CENASPRZEDAZY")).SetAsInteger(cena);
            if (FKontekst.Pobyt > 0)
                produkty.FieldByName(QStringLiteral("POBYT")).SetAsInteger(FKontekst.Pobyt);
            if (FKontekst.Firma > 0) {
                produkty.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(FKontekst.Firma);
                UstawLubWyczysc(produkty, "PAKIET", FKontekst.Pakiet);
                const auto [umowa, wersja] =
                    UmowaDlaCeny(FKontekst.Firma, FKontekst.Data, cena, FKontekst.Pakiet);
                if (umowa > 0) {
                    produkty.FieldByName(QStringLiteral("UMOWA")).SetAsInteger(umowa);
                    produkty.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(wersja);
                }
            }
            dm.WykonaniaProdMedZapisz();
            const QString nowy = QString::number(Liczba(produkty, "KLUCZ"));
            if (grupowana && grupa.isEmpty())
                FWykonania << QString::number(cena) + u'=' + nowy;
        }
        DopiszSkladnik(dm, FKontekst.Pacjent, klucz, typ, FCenySkladnikow.at(i).toInt());
    }
}
