#include "registers/units/sZaklady.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "platform/data/KvnDataSource.h"
#include "registers/units/dmZaklady.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnSeekColumns.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

// The columns of the unit's codes, shown once the window is installed.
const std::initializer_list<const char*> kKolumnyKodow = {"JEDNOSTKA", "NRJEDNOSTKI", "SYMBOL",
                                                          "KOD_ODDZ_NFZ"};

} // namespace

TskZaklady::TskZaklady(QWidget* parent)
    : TkvnSeekForm(parent), m_dmZaklady(std::make_unique<TdmZaklady>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór jednostki organizacyjnej"));
    DataSource->SetDataSet(m_dmZaklady->Zaklady());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    RefreshOnActivate = false;

    // Each edit of the panel is where the focus goes back to when the window is activated again.
    const auto edycja = [this](const QString& caption) {
        QLabel* label = caption.isEmpty() ? nullptr : EtykietaSzukania(*this, caption, nullptr);
        if (label)
            DodajDoPanelu({}, label);
        TKvnEdit* edit = NowaEdycja({});
        if (label)
            label->setBuddy(edit);
        edit->OnEnter = [this, edit](QWidget*) { m_ostatniaKontrolka = edit; };
        return edit;
    };
    const auto lista = [this](const QString& caption, const QStringList& lines) {
        TKvnComboBox* combo = ListaSzukania(*this, lines);
        if (!caption.isEmpty())
            DodajDoPanelu({}, EtykietaSzukania(*this, caption, combo));
        DodajDoPanelu({}, combo);
        return combo;
    };
    eNazwa = edycja(QStringLiteral("&Nazwa (fragment) jednostki"));
    cbAktywny = lista({}, {QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    cbGrupa = lista(QStringLiteral("Grupa"), {});
    cbRodzaj = lista({}, {QStringLiteral("IDENT=Identyfikator")});
    ePozostale = edycja({});

    m_pola.Rejestruj(eNazwa, QStringLiteral("Nazwa"));
    m_pola.Rejestruj(cbRodzaj, QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"));
    m_pola.Rejestruj(ePozostale, QStringLiteral("Pozostale"));
    m_pola.Rejestruj(cbGrupa, QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"));
    m_pola.Rejestruj(cbAktywny, QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywny"));
    cbAktywny->SetValue(QStringLiteral("T"));
    m_ostatniaKontrolka = eNazwa;

    KolumnyWyszukiwania(*DataList, {{"IDENT", "Identyfikator"},
                                    {"NAZWA", "Nazwa jednostki organizacyjnej"},
                                    {"JEDNOSTKA", "MZiOS (V)"},
                                    {"NRJEDNOSTKI", "MZiOS (VII)"},
                                    {"SYMBOL", "MZiOS (VIII)"},
                                    {"KOD_ODDZ_NFZ", "Kod NFZ"}});
    PokazKolumnyWyboru(*DataList, kKolumnyKodow, false);
    DataList->ColumnsChanged();
}

TskZaklady::~TskZaklady() = default;

TKontekstWyboruZakladu TKontekstWyboruZakladu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsChar(0), AArgs.ArgsAsBoolean(1), AArgs.ArgsAsInteger(2), AArgs.ArgsAsBoolean(3),
            qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskZaklady::Install() {
    InDataChange = true;
    const auto koniec = qScopeGuard([this] { InDataChange = false; });
    if (!Installed()) {
        cbGrupa->SetDictionary(QStringLiteral("GrupyZakladowMedycyna"));
        cbRodzaj->SetLocalDictionary(
            {QStringLiteral("IDENT=Identyfikator"), QStringLiteral("JEDNOSTKA=MZiOS (V)"),
             QStringLiteral("NRJEDNOSTKI=MZiOS (VII)"), QStringLiteral("SYMBOL=MZiOS (VIIi)"),
             QStringLiteral("KOD_ODDZ_NFZ=Kod NFZ"), QStringLiteral("KLUCZ=Identyfikator systemowy")});
        PokazKolumnyWyboru(*DataList, kKolumnyKodow, true);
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
    PrzekazWybor<TdmZaklady>(Kontekst<TKontekstWyboruZakladu>().Wywolujacy, klucz, &TdmZaklady::Zaklady,
                             &TdmZaklady::SetKluczZakladu);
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
