#include "registers/units/sZaklady.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/dmZaklady.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QLabel>

TskZaklady::TskZaklady(QWidget* parent)
    : TkvnSeekForm(parent), m_dmZaklady(std::make_unique<TdmZaklady>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór jednostki organizacyjnej"));
    DataSource->SetDataSet(m_dmZaklady->Zaklady());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    RefreshOnActivate = false;

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    const auto dodaj = [&](const QString& caption, QWidget* control) {
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, TopPanel);
            label->setBuddy(control);
            top->insertWidget(pozycja++, label);
        }
        top->insertWidget(pozycja++, control);
    };
    const auto edycja = [this]() {
        auto* edit = new TKvnEdit(TopPanel);
        edit->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
            OnKeyDown(sender, key, shift);
        };
        edit->OnExit = [this](QWidget* sender) { OnExit(sender); };
        edit->OnEnter = [this, edit](QWidget*) { m_ostatniaKontrolka = edit; };
        return edit;
    };
    const auto lista = [this](const QStringList& lines) {
        auto* combo = new TKvnComboBox(TopPanel);
        if (!lines.isEmpty())
            combo->SetLocalDictionary(lines);
        combo->OnChange = [this](QWidget* sender) { OnChange(sender); };
        return combo;
    };
    eNazwa = edycja();
    dodaj(QStringLiteral("&Nazwa (fragment) jednostki"), eNazwa);
    cbAktywny = lista({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    dodaj({}, cbAktywny);
    cbGrupa = lista({});
    dodaj(QStringLiteral("Grupa"), cbGrupa);
    cbRodzaj = lista({QStringLiteral("IDENT=Identyfikator")});
    dodaj({}, cbRodzaj);
    ePozostale = edycja();
    dodaj({}, ePozostale);

    eNazwa->RegisterOpenDataObject(QStringLiteral("Nazwa"), m_openDataObject.get());
    cbRodzaj->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"),
                                     m_openDataObject.get());
    ePozostale->RegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    cbGrupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"),
                                    m_openDataObject.get());
    cbAktywny->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywny"),
                                      m_openDataObject.get());
    cbAktywny->SetValue(QStringLiteral("T"));
    m_ostatniaKontrolka = eNazwa;

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"IDENT", "Identyfikator"}, {"NAZWA", "Nazwa jednostki organizacyjnej"},
                   {"JEDNOSTKA", "MZiOS (V)"}, {"NRJEDNOSTKI", "MZiOS (VII)"},
                   {"SYMBOL", "MZiOS (VIII)"}, {"KOD_ODDZ_NFZ", "Kod NFZ"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    for (const char* pole : {"JEDNOSTKA", "NRJEDNOSTKI", "SYMBOL", "KOD_ODDZ_NFZ"})
        if (TKvnGridColumn* kolumna = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
            kolumna->Visible = false;
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskZaklady::~TskZaklady() {
    eNazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa"), m_openDataObject.get());
    cbRodzaj->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), m_openDataObject.get());
    ePozostale->UnRegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    cbGrupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), m_openDataObject.get());
    cbAktywny->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), m_openDataObject.get());
}

TKontekstWyboruZakladu TKontekstWyboruZakladu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsChar(0), AArgs.ArgsAsBoolean(1), AArgs.ArgsAsInteger(2), AArgs.ArgsAsBoolean(3),
            qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskZaklady::Install() {
    InDataChange = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{InDataChange};
    if (!Installed()) {
        cbGrupa->SetDictionary(QStringLiteral("GrupyZakladowMedycyna"));
        cbRodzaj->SetLocalDictionary(
            {QStringLiteral("IDENT=Identyfikator"), QStringLiteral("JEDNOSTKA=MZiOS (V)"),
             QStringLiteral("NRJEDNOSTKI=MZiOS (VII)"), QStringLiteral("SYMBOL=MZiOS (VIIi)"),
             QStringLiteral("KOD_ODDZ_NFZ=Kod NFZ"), QStringLiteral("KLUCZ=Identyfikator systemowy")});
        for (const char* pole : {"JEDNOSTKA", "NRJEDNOSTKI", "SYMBOL", "KOD_ODDZ_NFZ"})
            if (TKvnGridColumn* kolumna = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
                kolumna->Visible = true;
        DataList->ColumnsChanged();
        cbRodzaj->SetValue(QStringLiteral("IDENT"));
    }
    TkvnSeekForm::Install();
    // The group the user chose stays while the caller asks for the same group as last time.
    const TKontekstWyboruZakladu& kontekst = Kontekst<TKontekstWyboruZakladu>();
    const QString grupa = kontekst.Grupa;
    m_zmianaGrupy = grupa != m_ostatniaGrupa;
    m_ostatniaGrupa = grupa;
    if (m_zmianaGrupy)
        cbGrupa->SetValue(grupa);
    m_openDataObject->FieldByName(QStringLiteral("POMIJACMPK"))->SetAsBoolean(kontekst.BezOsrodkaKosztow);
    m_openDataObject->FieldByName(QStringLiteral("PODMIOTFINANSOWY"))->SetAsInteger(kontekst.Podmiot);
    m_openDataObject->FieldByName(QStringLiteral("WSZYSTKIEPODMIOTY"))
        ->SetAsBoolean(kontekst.WszystkiePodmioty);
}

void TskZaklady::OpenData(bool ARefresh) {
    if (ARefresh || SeekObject || !SeekText.isEmpty() || m_zmianaGrupy || !m_dmZaklady->Zaklady()->Active())
        m_dmZaklady->ZakladyOtworz(*m_openDataObject);
}

void TskZaklady::FormActivate() {
    TkvnSeekForm::FormActivate();
    if (m_ostatniaKontrolka)
        m_ostatniaKontrolka->setFocus();
}

void TskZaklady::SetResult() {
    TKvnClientDataSet* zaklady = m_dmZaklady->Zaklady();
    if (!zaklady->Active() || zaklady->IsEmpty())
        return;
    const int klucz = zaklady->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    TKvnClientDataSet* wywolujacy = Kontekst<TKontekstWyboruZakladu>().Wywolujacy;
    if (!wywolujacy)
        return;
    if (auto* dm = qobject_cast<TdmZaklady*>(wywolujacy->parent()); dm && dm->Zaklady() == wywolujacy)
        dm->SetKluczZakladu(klucz);
    else
        TdmZaklady::OtworzWZbiorze(*wywolujacy, klucz);
}

void UstawWyborZakladu() {
    SetExtSeekHandler(QStringLiteral("ZAKLADY"), [](const QVariantList& args) {
        // One window for every call, so that it remembers the group between them.
        TOpenFormParams params;
        // The package names the group as a text; the window takes it as a letter.
        const QString grupa = args.value(0).toString().trimmed();
        params.Kontekst = TKontekstWyboruZakladu{.Grupa = grupa.left(1),
                                                 .BezOsrodkaKosztow = args.value(1).toBool(),
                                                 .Podmiot = args.value(2).toInt(),
                                                 .WszystkiePodmioty = args.value(3).toBool()};
        params.Modal = true;
        SeekResultKey = 0;
        const bool wybrano = OpenForm(OknoWyboruZakladowExt, params);
        return wybrano ? SeekResultKey : 0;
    });
}
