#include "assets/sSrodki.h"

#include "assets/dmSrodki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/sZaklady.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QAction>
#include <QLabel>

namespace {

QLabel* Etykieta(QWidget* parent, const QString& tekst, QWidget* dla) {
    auto* l = new QLabel(tekst, parent);
    l->setBuddy(dla);
    return l;
}

} // namespace

TskSrodki::TskSrodki(QWidget* parent) : TkvnSeekForm(parent), FdmSrodki(std::make_unique<TdmSrodki>()) {
    setWindowTitle(QStringLiteral("Wybór środka"));
    DataSource->SetDataSet(FdmSrodki->WykazSrodkow());
    FOpenDataObject.SetState(QStringLiteral("SZUKANIE"));
    Nazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    NrInwent = NowaEdycja(QStringLiteral("nr &Inwent"));
    NrInwent->setObjectName(QStringLiteral("NrInwent"));
    const auto combo = [this](const char* nazwa) {
        auto* c = new TKvnComboBox(TopPanel);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->OnChange = [this](QWidget* sender) { OnChange(sender); };
        return c;
    };
    Stan = combo("Stan");
    Stan->SetDictionary(QStringLiteral("StanSrodka"));
    Stan->SetInit(QStringLiteral("C"));
    DodajDoPanelu(QStringLiteral("stan"), Stan);
    Zaklad = new TKvnButtonedEdit(TopPanel);
    Zaklad->setObjectName(QStringLiteral("Zaklad"));
    Zaklad->setReadOnly(true);
    connect(Zaklad->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { ZakladLeftButtonClick(); }); });
    connect(Zaklad->RightButton(), &QAction::triggered, this,
            [this] { RunReported([this] { ZakladRightButtonClick(); }); });
    DodajDoPanelu(QStringLiteral("Jednostka"), Zaklad);
    Rodzaj = combo("Rodzaj");
    Rodzaj->SetLocalDictionary({QStringLiteral("0=Srodki trwałe"),
                                QStringLiteral("1=Wartości niematerialne i prawne"),
                                QStringLiteral("3=Rozliczenie kosztów w czasie")});
    RodzajLabel = Etykieta(TopPanel, QStringLiteral("Rodzaj"), Rodzaj);
    DodajDoPanelu(QString(), RodzajLabel);
    DodajDoPanelu(QString(), Rodzaj);
    Grupa = combo("Grupa");
    Grupa->SetDictionary(QStringLiteral("GrupySrodkow"));
    Grupa->SetShowType(stBoth);
    GrupaLabel = Etykieta(TopPanel, QStringLiteral("Grupa"), Grupa);
    DodajDoPanelu(QString(), GrupaLabel);
    DodajDoPanelu(QString(), Grupa);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWA", "Nazwa"},
                   {"NR_INWENT", "Nr inwentarzowy"},
                   {"Z_NAZWA", "Jednostka"},
                   {"POLOZENIE", "Położenie"},
                   {"ILOSC", "Ilość"},
                   {"Brutto", "Brutto podatkowe"},
                   {"Brutto1", "Brutto bilansowe"},
                   {"PRODUCENT", "Producent"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskSrodki::~TskSrodki() {
    Zarejestruj(false);
    DataSource->SetDataSet(nullptr);
}

void TskSrodki::Zarejestruj(bool AZarejestruj) {
    if (AZarejestruj == m_zarejestrowane)
        return;
    m_zarejestrowane = AZarejestruj;
    TKvnOpenDataObject* o = &FOpenDataObject;
    if (AZarejestruj) {
        Nazwa->RegisterOpenDataObject(QStringLiteral("NazwaSrodka"), o);
        NrInwent->RegisterOpenDataObject(QStringLiteral("NrInwentSrodka"), o);
        Stan->RegisterOpenDataObject(QStringLiteral("OpisStanu"), QStringLiteral("StanSrodka"), o);
        Zaklad->RegisterOpenDataObject(QStringLiteral("OpisZakladu"), QStringLiteral("ZakladSrodka"), o);
        Rodzaj->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("RodzajSrodka"), o);
        Grupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("GrupaSrodka"), o);
        return;
    }
    Nazwa->UnRegisterOpenDataObject(QStringLiteral("NazwaSrodka"), o);
    NrInwent->UnRegisterOpenDataObject(QStringLiteral("NrInwentSrodka"), o);
    Stan->UnRegisterOpenDataObject(QStringLiteral("OpisStanu"), o);
    Zaklad->UnRegisterOpenDataObject(QStringLiteral("OpisZakladu"), o);
    Rodzaj->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), o);
    Grupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), o);
}

TKontekstWyboruSrodka TKontekstWyboruSrodka::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsBoolean(0), AArgs.ArgsAsInteger(1), AArgs.ArgsAsString(2),
            AArgs.ArgsAsString(3).trimmed()};
}

void TskSrodki::Install() {
    const TKontekstWyboruSrodka& kontekst = Kontekst<TKontekstWyboruSrodka>();
    if (!Installed()) {
        FWyposazenie = kontekst.Wyposazenie;
        FOpenDataObject.FieldByName(QStringLiteral("Wyposazenie"))->SetAsBoolean(FWyposazenie);
        FdmSrodki->CzyWyposazenie = FWyposazenie;
        TKvnGridColumn* brutto = DataList->ColumnByFieldName(QStringLiteral("Brutto"));
        DataList->ColumnByFieldName(QStringLiteral("ILOSC"))->Visible = FWyposazenie;
        DataList->ColumnByFieldName(QStringLiteral("Brutto1"))->Visible = !FWyposazenie;
        if (FWyposazenie) {
            for (QWidget* w : {static_cast<QWidget*>(Rodzaj), static_cast<QWidget*>(RodzajLabel),
                               static_cast<QWidget*>(Grupa), static_cast<QWidget*>(GrupaLabel)})
                w->setVisible(false);
            brutto->Title = QStringLiteral("Wartość");
            TopPanel->setFixedHeight(65);
        } else {
            Rodzaj->SetValue(QStringLiteral("0"));
            brutto->Title = QStringLiteral("Brutto podatkowe");
        }
        DataList->ColumnsChanged();
        Zarejestruj(true);
    }
    TkvnSeekForm::Install();
    FKluczZakladu = kontekst.Zaklad;
    FNazwaZakladu = kontekst.NazwaZakladu;
    if (FKluczZakladu > 0)
        Zaklad->SetData(FKluczZakladu, FNazwaZakladu);
    if (!kontekst.Stan.isEmpty())
        Stan->SetValue(kontekst.Stan);
    OpenData(false);
}

void TskSrodki::OpenData(bool ARefresh) {
    TkvnSeekForm::OpenData(ARefresh);
    TKvnClientDataSet* wykaz = FdmSrodki->WykazSrodkow();
    if (ARefresh && wykaz->Active()) {
        wykaz->Refresh();
        return;
    }
    if (DataList->FilterServicedColumn())
        DataList->CloseFilter();
    FOpenDataObject.FieldByName(QStringLiteral("NazwaSrodka"))->SetAsString(Nazwa->text().trimmed());
    FOpenDataObject.FieldByName(QStringLiteral("NrInwentSrodka"))->SetAsString(NrInwent->text().trimmed());
    FdmSrodki->WykazSrodkowOtworz(FOpenDataObject);
}

void TskSrodki::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    if (!Installed())
        return;
    const bool grupa = !FWyposazenie && Rodzaj->Value() == u"0";
    Grupa->setVisible(grupa);
    GrupaLabel->setVisible(grupa);
    Zaklad->LeftButton()->setVisible(FKluczZakladu <= 0);
    Zaklad->RightButton()->setVisible(FKluczZakladu <= 0 && Zaklad->KeyValue() > 0);
}

void TskSrodki::ZakladLeftButtonClick() {
    if (!OpenForm(FskZaklady, {.Args = {QChar(), false, 0, false}, .Modal = true}) || SeekResultKey == 0)
        return;
    const int klucz = SeekResultKey;
    QString nazwa;
    if (SeekResultDataSet && SeekResultDataSet->FindField(QStringLiteral("NAZWA")))
        nazwa = SeekResultDataSet->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
    Zaklad->SetData(klucz, nazwa);
    Zaklad->SendToDataOpenObject();
    Seek(false);
}

void TskSrodki::ZakladRightButtonClick() {
    Zaklad->SetData(0, QString());
    Zaklad->SendToDataOpenObject();
    Seek(false);
}
