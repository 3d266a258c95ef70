#include "admission/sZleceniaIzby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/dmDataBase.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnSeekColumns.h"

#include <QHBoxLayout>

TskZleceniaIzby::TskZleceniaIzby(QWidget* parent)
    : TkvnSeekForm(parent), m_dm(std::make_unique<TdmZlecenia>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Zlecenia z gabinetu lekarskiego"));
    m_openDataObject->SetState(QStringLiteral("ZLECENIAWROTNII"));
    m_dzis = TdmDataBase::GlobalRequired().ServerTime().date();
    DataSource->SetDataSet(m_dm->WykazZlecen());
    ResultKeyFieldName = QStringLiteral("pacjent");
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    dNaKiedy = new TKvnDate(TopPanel);
    dNaKiedy->setObjectName(QStringLiteral("dNaKiedy"));
    dNaKiedy->setDate(m_dzis);
    dNaKiedy->OnChange = [this](QWidget* sender) {
        m_dm->WykazZlecen()->Close();
        OnChange(sender);
    };
    top->insertWidget(0, dNaKiedy);
    dNaKiedy->RegisterOpenDataObject(QStringLiteral("NaKiedy"), m_openDataObject.get());
    // A day to come is shown, not taken.
    actPobierz->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n!EDIT\n!DOCKED\n!DOPRZODU\n"));
    KolumnyWyszukiwania(*DataList, {{"NazwImie", "Nazwisko i imię"},
                                    {"PESEL", "PESEL"},
                                    {"OpisStanu", "OpisStanu"},
                                    {"OpisPlatnika", "Płatnik"},
                                    {"Do_OsobyNazwImie", "Do kogo"},
                                    {"ZLC_NAZWAZAKLADU", "Zlecono w "},
                                    {"Zlc_osobyNazwiskoImie", "Zlecił (-a)"}});
}

TskZleceniaIzby::~TskZleceniaIzby() {
    dNaKiedy->UnRegisterOpenDataObject(QStringLiteral("NaKiedy"), m_openDataObject.get());
}

TKontekstZlecenIzby TKontekstZlecenIzby::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    const int dzien = AArgs.ArgsAsInteger(1);
    return {AArgs.ArgsAsInteger(0), dzien > 0 ? KvnDays::ToDate(dzien) : QDate()};
}

void TskZleceniaIzby::Install() {
    const TKontekstZlecenIzby& k = Kontekst<TKontekstZlecenIzby>();
    m_openDataObject->FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(k.Izba);
    const QDate roboczy = k.DzienRoboczy;
    TKvnClientDataSet* wykaz = m_dm->WykazZlecen();
    if (Installed()) {
        if (roboczy.isValid() && dNaKiedy->date() != roboczy)
            wykaz->Close();
        else if (wykaz->Active())
            wykaz->Refresh();
    }
    TkvnSeekForm::Install();
    if (roboczy.isValid() && m_dzis >= roboczy && dNaKiedy->date() != roboczy) {
        dNaKiedy->setDate(roboczy);
        wykaz->Close();
    }
    m_openDataObject->FieldByName(QStringLiteral("NaKiedy"))
        ->SetAsDateTime(QDateTime(dNaKiedy->date(), QTime(0, 0)));
    KvnTestForm();
}

void TskZleceniaIzby::OpenData(bool ARefresh) {
    TKvnClientDataSet* wykaz = m_dm->WykazZlecen();
    if (!ARefresh || !SeekText.isEmpty() || !wykaz->Active()) {
        m_dm->WykazZlecenOtworz(*m_openDataObject);
        return;
    }
    wykaz->Refresh();
}

void TskZleceniaIzby::KvnTestForm() {
    SetFormState(QStringLiteral("DOPRZODU"), dNaKiedy->date() > m_dzis);
    TkvnSeekForm::KvnTestForm();
}
