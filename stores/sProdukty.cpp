#include "stores/sProdukty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QScopeGuard>

namespace {

const QString kCalculate = QStringLiteral("CALCULATE");

} // namespace

TskProdukty::TskProdukty(QWidget* parent)
    : TkvnSeekForm(parent), m_dmProdukty(std::make_unique<TdmProduktyMagazynu>()) {
    setWindowTitle(QStringLiteral("Wybór produktu"));
    DataSource->SetDataSet(m_dmProdukty->WykazProduktow());
    CloseBeforeRefresh = true;
    m_warunki.SetState(QStringLiteral("SZUKANIE"));
    eNazwa = NowaEdycja(QStringLiteral("w &Nazwie produktu"));
    eNazwa->setObjectName(QStringLiteral("Nazwa"));
    Symbol = NowaEdycja(QStringLiteral("&Symbol"));
    Symbol->setObjectName(QStringLiteral("Symbol"));
    KodKreskowy = NowaEdycja(QStringLiteral("&Kod kreskowy"));
    KodKreskowy->setObjectName(QStringLiteral("KodKreskowy"));
    Grupa = new TKvnComboBox(TopPanel);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    Grupa->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("Grupa"), Grupa);
    const auto pole = [this](const char* nazwa, const QString& tytul) {
        auto* box = new TKvnCheckBox(tytul, TopPanel);
        box->setObjectName(QString::fromLatin1(nazwa));
        // Boxes set while the window is being made or installed do not search by themselves.
        box->OnClick = [this](QWidget*) {
            if (Installed() && !m_instalacja)
                RunReported([this] { OpenData(false); });
        };
        DodajDoPanelu({}, box);
        return box;
    };
    WReceptariuszu = pole("WReceptariuszu", {});
    Niezerowe = pole("Niezerowe", QStringLiteral("Niezerowe"));
    Niezerowe->setChecked(true);
    DlaMaterialu = pole("DlaMaterialu", {});
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"SYMBOL", "Symbol"},
                   {"KOD_KRESKOWY", "Kod kreskowy"},
                   {"NAZWA_HANDLOWA", "Nazwa handlowa"},
                   {"NAZWA_MNAR", "Nazwa międzynarodowa"},
                   {"OPIS_1", "Opis"},
                   {"StanBiezacyZakladuOpk", "Opakowania"},
                   {"PRODUCENT", "Producent"},
                   {"OpisGrupy", "Grupa"},
                   {"DO_ZSMOPL", "ZSSOMPL"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskProdukty::~TskProdukty() {
    if (Installed())
        Zarejestruj(false);
    DataSource->SetDataSet(nullptr);
}

void TskProdukty::Zarejestruj(bool AZarejestruj) {
    if (!AZarejestruj) {
        eNazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa_produktu"), &m_warunki);
        Symbol->UnRegisterOpenDataObject(QStringLiteral("Symbol_produktu"), &m_warunki);
        KodKreskowy->UnRegisterOpenDataObject(QStringLiteral("Kod_kreskowy"), &m_warunki);
        Grupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), &m_warunki);
        WReceptariuszu->UnRegisterOpenDataObject(QStringLiteral("WReceptariuszu"), &m_warunki);
        DlaMaterialu->UnRegisterOpenDataObject(QStringLiteral("DlaIndeksu"), &m_warunki);
        if (m_stany)
            Niezerowe->UnRegisterOpenDataObject(QStringLiteral("NiezeroweStany"), &m_warunki);
        return;
    }
    if (m_stany)
        Niezerowe->RegisterOpenDataObject(QStringLiteral("NiezeroweStany"), &m_warunki);
    eNazwa->RegisterOpenDataObject(QStringLiteral("Nazwa_produktu"), &m_warunki);
    Symbol->RegisterOpenDataObject(QStringLiteral("Symbol_produktu"), &m_warunki);
    KodKreskowy->RegisterOpenDataObject(QStringLiteral("Kod_kreskowy"), &m_warunki);
    Grupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"), &m_warunki);
    WReceptariuszu->RegisterOpenDataObject(QStringLiteral("WReceptariuszu"), &m_warunki);
    DlaMaterialu->RegisterOpenDataObject(QStringLiteral("DlaIndeksu"), &m_warunki);
}

TKontekstWyboruProduktu TKontekstWyboruProduktu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    QString typ = AArgs.ArgsAsChar(0).trimmed();
    if (typ.isEmpty())
        typ = AArgs.ArgsAsString(0).trimmed().left(1);
    return {typ,
            AArgs.ArgsAsInteger(1),
            AArgs.ArgsAsString(2),
            AArgs.ArgsAsBoolean(3),
            AArgs.ArgsAsInteger(4),
            AArgs.ArgsAsString(5),
            AArgs.ArgsAsBoolean(6),
            AArgs.ArgsAsInteger(7),
            qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskProdukty::Install() {
    const TKontekstWyboruProduktu& kontekst = Kontekst<TKontekstWyboruProduktu>();
    const QString typ = kontekst.Typ.trimmed();
    const int zaklad = kontekst.Zaklad;
    m_instalacja = true;
    const auto koniec = qScopeGuard([this] { m_instalacja = false; });
    if (!Installed()) {
        // Callers give the type as a letter or as a text; the index entries of earlier data carry
        // none, so the letter chooses the dictionaries and the conversions, not the rows.
        if (!typ.isEmpty())
            m_dmProdukty->SetTypMaterialu(typ);
        Grupa->SetDictionary(typ == u"M" ? QStringLiteral("GrupyMaterialow") : QStringLiteral("GrupyLeku"));
        const bool leki = typ != u"M";
        if (zaklad > 0) {
            m_warunki.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(zaklad);
            WReceptariuszu->setText(QStringLiteral("W receptatiuszu dla : ") +
                                    kontekst.NazwaZakladu.trimmed());
        }
        WReceptariuszu->setVisible(zaklad > 0 && leki);
        m_stany = zaklad > 0 && kontekst.Stany;
        Niezerowe->setVisible(m_stany);
        if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("StanBiezacyZakladuOpk")))
            k->Visible = m_stany;
        for (const char* pole : {"NAZWA_MNAR", "DO_ZSMOPL"})
            if (TKvnGridColumn* k = DataList->ColumnByFieldName(QString::fromLatin1(pole)))
                k->Visible = leki;
        DataList->ColumnsChanged();
        m_dmProdukty->WykazProduktow()->KvnDataSetCustomState().WriteAsInteger(
            kCalculate, QStringLiteral("MAGAZYN"), m_stany ? zaklad : 0);
        Zarejestruj(true);
    }
    const int indeks = kontekst.Indeks;
    m_warunki.FieldByName(QStringLiteral("indeks"))->SetAsInteger(indeks);
    const QString tekst = kontekst.Tekst.trimmed();
    if (indeks <= 0) {
        DlaMaterialu->setVisible(false);
        DlaMaterialu->setChecked(false);
        if (!tekst.isEmpty()) {
            eNazwa->setText(tekst);
            m_dmProdukty->WykazProduktow()->Close();
        }
    } else {
        DlaMaterialu->setVisible(true);
        DlaMaterialu->setText(QStringLiteral("Dla grupy : ") + tekst);
        if (kontekst.TylkoIndeks && !DlaMaterialu->isChecked()) {
            m_dmProdukty->WykazProduktow()->Close();
            DlaMaterialu->setChecked(true);
        }
    }
    m_warunki.FieldByName(QStringLiteral("RecepturaProduktu"))->SetAsInteger(kontekst.Receptura);
    TkvnSeekForm::Install();
    if (!m_dmProdukty->WykazProduktow()->Active())
        OpenData(false);
}

void TskProdukty::OpenData(bool) {
    // The boxes write their values as they change; the edits' texts count as they stand when the
    // search starts.
    m_warunki.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(eNazwa->text().trimmed());
    m_warunki.FieldByName(QStringLiteral("Symbol_produktu"))->SetAsString(Symbol->text().trimmed());
    m_warunki.FieldByName(QStringLiteral("Kod_kreskowy"))->SetAsString(KodKreskowy->text().trimmed());
    m_warunki.FieldByName(QStringLiteral("WReceptariuszu"))->SetAsBoolean(WReceptariuszu->isChecked());
    m_warunki.FieldByName(QStringLiteral("DlaIndeksu"))->SetAsBoolean(DlaMaterialu->isChecked());
    m_warunki.FieldByName(QStringLiteral("NiezeroweStany"))->SetAsBoolean(m_stany && Niezerowe->isChecked());
    m_dmProdukty->WykazProduktowOtworz(m_warunki);
}

void TskProdukty::SetResult() {
    TKvnClientDataSet* wiersz = Kontekst<TKontekstWyboruProduktu>().Wywolujacy;
    if (!wiersz || SeekResultKey <= 0)
        return;
    TdmProduktyMagazynu::ProduktOtworz(*wiersz, SeekResultKey);
}

void TskProdukty::FormActivate() {
    TkvnSeekForm::FormActivate();
    KvnDataSet* wykaz = m_dmProdukty->WykazProduktow();
    if (!wykaz->Active() || wykaz->IsEmpty())
        eNazwa->setFocus();
}
