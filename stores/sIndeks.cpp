#include "stores/sIndeks.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "stores/dProduktyMagazynu.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

TskIndeks::TskIndeks(QWidget* parent)
    : TkvnSeekForm(parent), m_dmProdukty(std::make_unique<TdmProduktyMagazynu>()) {
    setWindowTitle(QStringLiteral("Wybór grupy produktów"));
    DataSource->SetDataSet(m_dmProdukty->Indeks());
    CloseBeforeRefresh = true;
    m_warunki.SetState(QStringLiteral("SZUKANIE"));
    Nazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    Grupa = new TKvnComboBox(TopPanel);
    Grupa->setObjectName(QStringLiteral("Grupa"));
    Grupa->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("&Rodzaj"), Grupa);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NAZWA", "Nazwa"},
                   {"NAZWA_MNAR", "Nazwa międzynarodowa"},
                   {"SYMBOL", "Symbol"},
                   {"OpisGrupy", "Rodzaj"},
                   {"OpisJM", "JM"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
}

TskIndeks::~TskIndeks() {
    Nazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa_indeksu"), &m_warunki);
    Grupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), &m_warunki);
    DataSource->SetDataSet(nullptr);
}

TKontekstWyboruIndeksu TKontekstWyboruIndeksu::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    QString typ = AArgs.ArgsAsChar(0).trimmed();
    if (typ.isEmpty())
        typ = AArgs.ArgsAsString(0).trimmed().left(1);
    return {typ};
}

void TskIndeks::Install() {
    if (!Installed()) {
        const QString typ = Kontekst<TKontekstWyboruIndeksu>().Typ.trimmed();
        m_warunki.FieldByName(QStringLiteral("typ"))->SetAsString(typ);
        if (!typ.isEmpty())
            m_dmProdukty->SetTypMaterialu(typ);
        Grupa->SetDictionary(typ == u"M" ? QStringLiteral("GrupyMaterialow") : QStringLiteral("GrupyLeku"));
        Nazwa->RegisterOpenDataObject(QStringLiteral("Nazwa_indeksu"), &m_warunki);
        Grupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"), &m_warunki);
    }
    TkvnSeekForm::Install();
}

void TskIndeks::OpenData(bool ARefresh) {
    TKvnClientDataSet* indeks = m_dmProdukty->Indeks();
    if (!ARefresh || (SeekObject && !SeekText.isEmpty()) || !indeks->Active()) {
        m_warunki.FieldByName(QStringLiteral("Nazwa_indeksu"))->SetAsString(Nazwa->text().trimmed());
        m_dmProdukty->IndeksOtworz(m_warunki);
    } else {
        indeks->Refresh();
    }
}

void TskIndeks::FormActivate() {
    TkvnSeekForm::FormActivate();
    if (!m_dmProdukty->Indeks()->Active() || m_dmProdukty->Indeks()->IsEmpty())
        Nazwa->setFocus();
}
