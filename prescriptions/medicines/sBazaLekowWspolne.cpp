#include "prescriptions/medicines/sBazaLekowWspolne.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/data/KvnDataSource.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

TskBazaLekowWspolne::TskBazaLekowWspolne(QWidget* parent, const QString& ATytul, bool ARejestr)
    : TkvnSeekForm(parent), m_dm(new TdmBazyLekow(this)),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()),
      m_podpowiedz(std::make_unique<TKvnRecordLink>()), m_rejestr(ARejestr) {
    setWindowTitle(ATytul);
    DataSource->SetDataSet(Wynik());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    Nazwa = NowaEdycja(QStringLiteral("w &Nazwie"));
    Nazwa->setObjectName(QStringLiteral("Nazwa"));
    m_podpowiedz->SetDataSource(DataSource);
    m_podpowiedz->OnRowChange = [this] { DataList->SetNewHint(); };
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskBazaLekowWspolne::~TskBazaLekowWspolne() {
    m_podpowiedz->SetDataSource(nullptr);
    Nazwa->UnRegisterOpenDataObject(QStringLiteral("Nazwa_produktu"), m_openDataObject.get());
    DataSource->SetDataSet(nullptr);
}

TKvnClientDataSet* TskBazaLekowWspolne::Wynik() const {
    return m_rejestr ? m_dm->ProdLecz() : m_dm->WykazLekow();
}

void TskBazaLekowWspolne::Kolumny(std::initializer_list<std::pair<const char*, const char*>> AKolumny) {
    for (const auto& [pole, tytul] : AKolumny)
        DataList->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    DataList->ColumnsChanged();
}

void TskBazaLekowWspolne::Install() {
    if (!Installed()) {
        m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
        Nazwa->RegisterOpenDataObject(QStringLiteral("Nazwa_produktu"), m_openDataObject.get());
        Ustawienia();
    }
    TkvnSeekForm::Install();
    // Activating the window again never searches by itself.
    RefreshOnActivate = false;
}

void TskBazaLekowWspolne::FormActivate() {
    TkvnSeekForm::FormActivate();
    KvnDataSet* wynik = Wynik();
    if (!wynik->Active() || wynik->IsEmpty())
        Nazwa->setFocus();
}

void TskBazaLekowWspolne::OpenData(bool ARefresh) {
    TkvnSeekForm::OpenData(ARefresh);
    TKvnClientDataSet* wynik = Wynik();
    if (ARefresh && (!SeekObject || SeekText.isEmpty()) && wynik->Active()) {
        wynik->Refresh();
        return;
    }
    // With an empty name edit nothing is searched; the search takes the values sent last.
    if (Nazwa->text().trimmed().isEmpty())
        return;
    if (m_rejestr)
        m_dm->WykazProdLecz(*m_openDataObject);
    else
        m_dm->WykazLekowOtworz(*m_openDataObject);
}
