#include "accounting/pPK.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/PlanKont.h"
#include "platform/core/KvnError.h"
#include "reports/KvnReport.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDataSumDataSet.h"

#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

namespace {

const QString kTekstyZakresu[] = {QStringLiteral("Wszystkie"), QStringLiteral("Bilansowe"),
                                  QStringLiteral("Pozabilansowe")};

} // namespace

QString FragmentKonta(const QString& ASymbol, const QString& ASzablonSum) {
    if (ASzablonSum.trimmed().isEmpty())
        return {};
    // A template longer than the symbol would carry its own characters past the symbol's end.
    return WypelnijWzorzec(ASymbol, ASzablonSum).left(ASymbol.trimmed().size());
}

TprnPK::TprnPK(QWidget* parent)
    : TkvnPrintoutForm(parent), FdmDokumentyKsiegowe(std::make_unique<TdmDokumentyKsiegowe>()),
      FOpenDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Drukowanie polecenia księgowania"));
    ActionList()->Info = QStringLiteral("PK");
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=RAPORTYFIN\nPRAWO=PK\nRODZAJ=R\nDOMYSLNIE=SEEK\n"));

    FSumy = new TKvnDataSumDataSet(this);
    FSumy->setObjectName(QStringLiteral("Sumy"));
    FSumy->AddField(QStringLiteral("Fragment"), KvnFieldType::String, 40);
    FSumy->AddField(QStringLiteral("SymbolKonta"), KvnFieldType::String, 40);
    FSumy->AddField(QStringLiteral("DOTYCZY"), KvnFieldType::Integer);
    FSumy->AddField(QStringLiteral("TYPDOTYCZY"), KvnFieldType::String, 1);
    FSumy->AddField(QStringLiteral("NazwaKonta"), KvnFieldType::String, 200);
    FSumy->AddField(QStringLiteral("Winien"), KvnFieldType::Float);
    FSumy->AddField(QStringLiteral("Ma"), KvnFieldType::Float);
    FSumy->KvnSourceDataSet = FdmDokumentyKsiegowe->PozDokumentowKsiegowych();
    FSumy->OnKvnAppend = [this](TKvnDataSumDataSet& s) {
        s.FieldByName(QStringLiteral("Fragment"))
            .SetAsString(FragmentKonta(FdmDokumentyKsiegowe->PozDokumentowKsiegowych()
                                           ->FieldByName(QStringLiteral("SymbolKonta"))
                                           .AsString(),
                                       SzablonSum->text()));
    };

    tsWarunki = new QWidget;
    auto* f = new QFormLayout(tsWarunki);
    Szablon = new QLineEdit(tsWarunki);
    Szablon->setObjectName(QStringLiteral("Szablon"));
    Szablon->setToolTip(QStringLiteral("Szablony oddzielamy średnikiem"));
    f->addRow(QStringLiteral("Szablon (-y) konta"), Szablon);
    Zakres = new TKvnRadioGroup(QStringLiteral("Zakres kont"), tsWarunki);
    Zakres->setObjectName(QStringLiteral("Zakres"));
    Zakres->SetItems({std::begin(kTekstyZakresu), std::end(kTekstyZakresu)});
    Zakres->SetItemIndex(0);
    f->addRow(Zakres);
    SzablonSum = new QLineEdit(tsWarunki);
    SzablonSum->setObjectName(QStringLiteral("SzablonSum"));
    SzablonSum->setToolTip(
        QStringLiteral("Znak '?' wskazuje pozycję konta do podsumowania, pozostałe znaki są nieistotne"));
    f->addRow(QStringLiteral("Szablon sum"), SzablonSum);

    DodajZrodlo(QStringLiteral("WykazDokumentow"), FdmDokumentyKsiegowe->WykazDokumentow());
    DodajZrodlo(QStringLiteral("Dokument"), FdmDokumentyKsiegowe->DokumentyKsiegowe());
    DodajZrodlo(QStringLiteral("PozycjePK"), FdmDokumentyKsiegowe->PozDokumentowKsiegowych());
    DodajZrodlo(QStringLiteral("Sumy"), FSumy);
    const struct {
        const char* typ;
        const char* glowny;
    } raporty[] = {{"PK", "PozycjePK"}, {"PKS", "PozycjePK"}, {"PKO", "PozycjePK"}, {"SUM", "Sumy"}};
    for (const auto& r : raporty) {
        const QString typ = QString::fromLatin1(r.typ);
        TKvnReport* raport = DodajRaport(typ, QStringLiteral(":/accounting/printouts/PK_%1.xml").arg(typ),
                                         QString::fromLatin1(r.glowny), tsWarunki);
        raport->OnBegin = [this, typ](TKvnReport*) { PrzygotujRaport(typ); };
    }
}

void TprnPK::AfterChangeReport() {
    SzablonSum->setEnabled(GetReportType() == u"SUM");
}

TprnPK::~TprnPK() = default;

TKontekstDrukuPK TKontekstDrukuPK::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {qobject_cast<TdmDokumentyKsiegowe*>(AParam), AArgs.ArgsAsInteger(3)};
}

void TprnPK::Install() {
    if (!Installed()) {
        FdmPK = Kontekst<TKontekstDrukuPK>().Dokumenty;
        if (!FdmPK)
            throw EKvnError(QStringLiteral("Brak modułu dokumentów księgowych"));
    }
    TkvnPrintoutForm::Install();
    FdmDokumentyKsiegowe->UstawObiektyModulu(FdmPK->OpisDefDokksiegowego(), FdmPK->RoczneDaneFinansowe());
    FdmDokumentyKsiegowe->SetMiesiac(FdmPK->Miesiac());
    FKluczDokumentu = Kontekst<TKontekstDrukuPK>().Dokument;
}

void TprnPK::PrzygotujRaport(const QString& ATyp) {
    const int zakres = std::clamp(Zakres->ItemIndex(), 0, 2);
    QStringList warunki;
    if (zakres > 0)
        warunki << kTekstyZakresu[zakres];
    if (!Szablon->text().trimmed().isEmpty())
        warunki << QStringLiteral("szablon(-y) : ") + Szablon->text().trimmed();
    WarunekZakresu = warunki.join(QStringLiteral(", "));
    SetReportVariable(QStringLiteral("WarunekZakresu"), WarunekZakresu);
    FOpenDataObject->FieldByName(QStringLiteral("WykazDokumentowKsiegowychKlucz"))
        ->SetAsInteger(FKluczDokumentu);
    FdmDokumentyKsiegowe->WykazDokumentowOtworz(*FOpenDataObject);
    KvnDataSet& wykaz = *FdmDokumentyKsiegowe->WykazDokumentow();
    FdmDokumentyKsiegowe->DokumentyKsiegowe()->Close();
    if (!wykaz.Active() || wykaz.IsEmpty())
        return;
    const int klucz = wykaz.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    FdmDokumentyKsiegowe->SetKluczDokumentu(klucz);
    const QString porzadek = ATyp == u"PKS"   ? QStringLiteral("symbol")
                             : ATyp == u"PKO" ? QStringLiteral("OpisPK")
                                              : QString();
    FdmDokumentyKsiegowe->PozDokumentowOtworz(klucz, zakres, Szablon->text().trimmed(), porzadek);
    if (ATyp == u"SUM")
        WypelnijSumy();
}

void TprnPK::WypelnijSumy() {
    FSumy->KvnCalculateSum(true, false, QStringLiteral("SymbolKonta;Dotyczy;TypDotyczy"), QString(),
                           QStringLiteral("Winien=WINIEN;Ma=MA;"));
    FSumy->SetIndexFieldNames(QStringLiteral("Fragment;SymbolKonta"));
    FSumy->First();
}
