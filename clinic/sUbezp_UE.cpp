#include "clinic/sUbezp_UE.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/dKodyTerytorialne.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"

#include <QPointer>
#include <QScopeGuard>

TskUbezp_UE::TskUbezp_UE(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmKodyTerytorialne>()) {
    setWindowTitle(QStringLiteral("Wybór ubezpieczyciela UE"));
    DataSource->SetDataSet(m_dm->Ubezp_UE());
    ResultKeyFieldName = QStringLiteral("ID");
    cbKraj = new TKvnComboBox(TopPanel);
    cbKraj->SetDictionary(QStringLiteral("DokUbezp_Panstwa"));
    cbKraj->OnChange = [this](QWidget* sender) { OnChange(sender); };
    DodajDoPanelu(QStringLiteral("Kraj"), cbKraj);
    eNazwa = NowaEdycja(QStringLiteral("Nazwa"));
    eKod = NowaEdycja(QStringLiteral("Kod instytucji"));
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"KRAJ", "Kraj"},     {"KOD_INST", "Kod instytucji"},
                   {"ID", "Id (CWU)"},   {"NAZWA", "Nazwa instytucji"},
                   {"MIASTO", "Miasto"}, {"ULICA", "Ulica"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
}

TskUbezp_UE::~TskUbezp_UE() = default;

bool TskUbezp_UE::Wybierz(QWidget* parent, const QString& AKraj, const QString& ANazwa, const QString& AKod) {
    QPointer<TskUbezp_UE> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    for (QString* wynik : {&Id, &KodInst, &Nazwa, &Kraj})
        wynik->clear();
    return OpenForm(okno, {.Kontekst = TKontekstUbezpieczycielaUE{AKraj, ANazwa, AKod},
                           .Modal = true,
                           .MasterForm = qobject_cast<TkvnForm*>(wlasciciel)}) &&
           !Id.isEmpty();
}

void TskUbezp_UE::Install() {
    TkvnSeekForm::Install();
    const auto& k = Kontekst<TKontekstUbezpieczycielaUE>();
    cbKraj->SetValue(k.Kraj.trimmed());
    eNazwa->setText(k.Nazwa.trimmed());
    eKod->setText(k.Kod.trimmed());
    OpenData(false);
}

void TskUbezp_UE::OpenData(bool) {
    m_dm->Ubezp_UEOtworz(cbKraj->Value(), eNazwa->text(), eKod->text());
}

void TskUbezp_UE::SetResult() {
    const KvnDataSet& d = *m_dm->Ubezp_UE();
    if (!MaWiersz(d))
        return;
    Id = Tekst(d, "ID");
    KodInst = Tekst(d, "KOD_INST");
    Nazwa = Tekst(d, "NAZWA");
    Kraj = Tekst(d, "KRAJ");
}
