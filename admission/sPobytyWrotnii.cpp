#include "admission/sPobytyWrotnii.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnSeekColumns.h"

#include <QHBoxLayout>
#include <QLabel>

TskPobytyWrotnii::TskPobytyWrotnii(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmPobyty>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Przyjęcia w izbie przyjęć"));
    m_openDataObject->SetState(QStringLiteral("POBYTYWROTNII"));
    m_dm->WykazPobytow()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STATE"),
                                                                 QStringLiteral("HISTORIAPACJENTA"), true);
    DataSource->SetDataSet(m_dm->WykazPobytow());
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    dData = new TKvnDate(TopPanel);
    dData->setObjectName(QStringLiteral("dData"));
    dData->setDate(KvnClock::Instance().Now().date());
    dData->OnChange = [this](QWidget* sender) {
        m_dm->WykazPobytow()->Close();
        OnChange(sender);
    };
    top->insertWidget(0, dData);
    cbWszystko = new TKvnCheckBox(QStringLiteral("Wszystko"), TopPanel);
    cbWszystko->setObjectName(QStringLiteral("cbWszystko"));
    cbWszystko->OnClick = [this](QWidget* sender) {
        m_dm->WykazPobytow()->Close();
        OnChange(sender);
    };
    top->insertWidget(1, cbWszystko);
    dData->RegisterOpenDataObject(QStringLiteral("DataRejestracji"), m_openDataObject.get());
    cbWszystko->RegisterOpenDataObject(QStringLiteral("WszyscyOczekujacy"), m_openDataObject.get());
    KolumnyWyszukiwania(*DataList, {{"ZGL_DATA", "Zgłoszenie"},
                                    {"NazwImie", "Nazwisko i imię"},
                                    {"PESEL", "PESEL"},
                                    {"Adres", "Adres"},
                                    {"OpisPobytu", "Stan"},
                                    {"Ksiega", "Księga"}});
}

TskPobytyWrotnii::~TskPobytyWrotnii() {
    dData->UnRegisterOpenDataObject(QStringLiteral("DataRejestracji"), m_openDataObject.get());
    cbWszystko->UnRegisterOpenDataObject(QStringLiteral("WszyscyOczekujacy"), m_openDataObject.get());
}

TKontekstPobytowWrotnii TKontekstPobytowWrotnii::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsInteger(1), AArgs.ArgsAsInteger(2), AArgs.ArgsAsString(3)};
}

void TskPobytyWrotnii::Install() {
    const TKontekstPobytowWrotnii& k = Kontekst<TKontekstPobytowWrotnii>();
    TKvnOpenDataObject& o = *m_openDataObject;
    o.FieldByName(QStringLiteral("Zaklad"))->SetAsInteger(k.Izba);
    const int tryb = k.Tryb;
    if (tryb != m_tryb || tryb == 3)
        m_dm->WykazPobytow()->Close();
    m_tryb = tryb;
    o.FieldByName(QStringLiteral("TrybWyboruPobytuWIzbie"))->SetAsInteger(tryb);
    o.FieldByName(QStringLiteral("PacjentArchiwalnyIzby"))->SetAsInteger(k.Pacjent);
    switch (tryb) {
    case 1:
        setWindowTitle(QStringLiteral("Pacjenci oczekujący na decyzję"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Pacjenci oczekujący na przyjęcie do szpitala"));
        break;
    case 3:
        setWindowTitle(QStringLiteral("Pobyty archiwalne dla : ") + k.NazwaPacjenta);
        break;
    default:
        setWindowTitle(QStringLiteral("Przyjęcia w izbie przyjęć"));
        break;
    }
    // The archive is one patient's whole history: no day.
    o.FieldByName(QStringLiteral("DataRejestracji"))
        ->SetAsDateTime(tryb == 3 ? QDateTime() : QDateTime(dData->date(), QTime(0, 0)));
    TkvnSeekForm::Install();
    KvnTestForm();
}

void TskPobytyWrotnii::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dm->WykazPobytow();
    if (!ARefresh || !SeekText.isEmpty() || !wykaz->Active()) {
        m_dm->WykazPobytowOtworz(*m_openDataObject, false);
        if (KvnField* zgloszenie = wykaz->FindField(QStringLiteral("ZGL_DATA")))
            zgloszenie->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return;
    }
    wykaz->Refresh();
}

void TskPobytyWrotnii::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    dData->setVisible(m_tryb != 3);
    cbWszystko->setVisible(m_tryb == 1 || m_tryb == 2);
}
