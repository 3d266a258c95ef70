#include "hospital/ward/sPobytyOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kPanelZLekarzem = 88;
constexpr int kPanelBezLekarza = 65;

} // namespace

TskPobytyOddzialu::TskPobytyOddzialu(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmRuchSzpitalny>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Pacjenci oddziału"));
    m_dm->SzukanieOddzialowe();
    DataSource->SetDataSet(m_dm->WykazRuchuOddzialowego());
    RefreshOnActivate = false;
    ResultKeyFieldName = QStringLiteral("pacjent");

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    rgZakres = new TKvnRadioGroup(QStringLiteral("Zakres"), TopPanel);
    rgZakres->SetItems({QStringLiteral("Bieżący pacjenci"), QStringLiteral("Przyjęci w okresie"),
                        QStringLiteral("Wypisani w okresie")});
    rgZakres->SetColumns(3);
    rgZakres->SetItemIndex(0);
    rgZakres->OnClick = [this](QWidget* sender) {
        // Another scope is another list.
        m_dm->WykazRuchuOddzialowegoWyczysc();
        OnChange(sender);
    };
    top->insertWidget(pozycja++, rgZakres);
    const QDate dzis = KvnClock::Instance().Now().date();
    lblOd = new QLabel(QStringLiteral("Od"), TopPanel);
    top->insertWidget(pozycja++, lblOd);
    dOd = new TKvnDate(TopPanel);
    dOd->setDate(dzis.addDays(-7));
    top->insertWidget(pozycja++, dOd);
    lblDo = new QLabel(QStringLiteral("do"), TopPanel);
    top->insertWidget(pozycja++, lblDo);
    dDo = new TKvnDate(TopPanel);
    dDo->setDate(dzis);
    top->insertWidget(pozycja++, dDo);
    for (TKvnDate* d : {dOd, dDo})
        d->OnChange = [this](QWidget* sender) {
            m_dm->WykazRuchuOddzialowegoWyczysc();
            OnChange(sender);
        };
    cbLekarz = new TKvnCheckBox(QStringLiteral("Lekarz"), TopPanel);
    cbLekarz->OnClick = [this](QWidget* sender) {
        m_dm->WykazRuchuOddzialowegoWyczysc();
        OnChange(sender);
    };
    top->insertWidget(pozycja++, cbLekarz);

    dOd->RegisterOpenDataObject(QStringLiteral("RuchOddzialuPoczatek"), m_openDataObject.get());
    dDo->RegisterOpenDataObject(QStringLiteral("RuchOddzialuKoniec"), m_openDataObject.get());
    rgZakres->RegisterOpenDataObject(QStringLiteral("OpisZakresu"), QStringLiteral("RuchOddzialuZakres"),
                                     m_openDataObject.get());

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"OpisAnulowania", " "},
                   {"NazwImie", "Pacjent"},
                   {"KsiegaOddzialu", "Księga oddziału"},
                   {"KsiegaSzpitala", "Księga szpitala"},
                   {"NAZWA", "Oddział"},
                   {"PRZ_DATA", "Przyjęty"},
                   {"OpisStanu", " "},
                   {"WYP_DATA", "Wypisany"},
                   {"OsobyNazwImie", "Lekarz"},
                   {"Adres", "Adres pacjenta"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskPobytyOddzialu::~TskPobytyOddzialu() {
    dOd->UnRegisterOpenDataObject(QStringLiteral("RuchOddzialuPoczatek"), m_openDataObject.get());
    dDo->UnRegisterOpenDataObject(QStringLiteral("RuchOddzialuKoniec"), m_openDataObject.get());
    rgZakres->UnRegisterOpenDataObject(QStringLiteral("OpisZakresu"), m_openDataObject.get());
}

TKontekstPobytowOddzialu TKontekstPobytowOddzialu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam),
            AArgs.ArgsAsInteger(0),
            AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsString(3),
            AArgs.ArgsAsInteger(4),
            AArgs.ArgsAsString(5)};
}

void TskPobytyOddzialu::Install() {
    const TKontekstPobytowOddzialu& kontekst = Kontekst<TKontekstPobytowOddzialu>();
    InDataChange = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{InDataChange};
    if (!Installed()) {
        if (TobjSzpitala* obj = kontekst.Szpital) {
            m_dm->FobjDaneWizyty = obj;
            m_dm->FPacjenci = obj->dmPacjenci()->Pacjenci();
            // The stay object belongs to the program and may go before this look-up.
            connect(obj, &QObject::destroyed, this, [this] {
                m_dm->FobjDaneWizyty = nullptr;
                m_dm->FPacjenci = nullptr;
            });
        }
    }
    TkvnSeekForm::Install();
    TKvnOpenDataObject& o = *m_openDataObject;
    o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(kontekst.Oddzial);
    const int tryb = kontekst.Tryb;
    const int pacjent = kontekst.Pacjent;
    // Another mode, or another patient's archive, is another list.
    if (tryb != m_tryb || (tryb == 1 && pacjent != m_pacjent))
        m_dm->WykazRuchuOddzialowegoWyczysc();
    m_tryb = tryb;
    m_pacjent = pacjent;
    switch (tryb) {
    case 1:
        setWindowTitle(QStringLiteral("Pobyty archiwalne dla : ") + kontekst.OpisPacjenta);
        break;
    case 2:
        setWindowTitle(QStringLiteral("Wybór matki noworodka"));
        break;
    default:
        setWindowTitle(QStringLiteral("Pacjenci oddziału"));
        break;
    }
    o.FieldByName(QStringLiteral("TrybWyboruPobytuOddzialu"))->SetAsInteger(tryb);
    o.FieldByName(QStringLiteral("RuchOddzialuPacjentArchiwalny"))->SetAsInteger(pacjent);
    const auto kolumna = [this](const char* pole, bool widoczna) {
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            k->Visible = widoczna;
    };
    kolumna("NAZWA", tryb == 2);
    kolumna("OpisStanu", tryb != 2);
    kolumna("WYP_DATA", tryb != 2);
    DataList->ColumnsChanged();
    m_lekarz = kontekst.Lekarz;
    cbLekarz->setVisible(m_lekarz > 0);
    if (m_lekarz > 0)
        cbLekarz->setText(kontekst.NazwaLekarza);
    TopPanel->setFixedHeight(m_lekarz > 0 ? kPanelZLekarzem : kPanelBezLekarza);
    KvnTestForm();
}

void TskPobytyOddzialu::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dm->WykazRuchuOddzialowego();
    if (m_pierwsze || !SeekText.isEmpty() || !wykaz->Active()) {
        m_pierwsze = false;
        m_openDataObject->FieldByName(QStringLiteral("LekarzProwadzacy"))
            ->SetAsInteger(m_lekarz > 0 && cbLekarz->isChecked() ? m_lekarz : 0);
        m_dm->WykazRuchuOddzialowegoOtworz(*m_openDataObject);
        return;
    }
    if (ARefresh || wykaz->Active())
        wykaz->Refresh();
}

void TskPobytyOddzialu::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    rgZakres->setVisible(m_tryb == 0);
    const bool okres = m_tryb == 0 && rgZakres->ItemIndex() > 0;
    for (QWidget* w : {static_cast<QWidget*>(lblOd), static_cast<QWidget*>(dOd), static_cast<QWidget*>(lblDo),
                       static_cast<QWidget*>(dDo)})
        w->setVisible(okres);
}
