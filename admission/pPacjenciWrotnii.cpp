#include "admission/pPacjenciWrotnii.h"

#include "admission/dPacjenciWrotnii.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/medfunc/MedFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

const QStringList kTekstyZakresu = {
    QStringLiteral("Wszystko"), QStringLiteral("Do decyzji"), QStringLiteral("Pobyt w szpitalu"),
    QStringLiteral("Porada / Odmowa przyjęcia"), QStringLiteral("Do oczekujacych")};

} // namespace

TprnPacjenciWrotnii::TprnPacjenciWrotnii(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Pacjenci izby przyjęć"));
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=ZESTIZBA\nRODZAJ=R\nTYPDOTYCZY=P\nDOMYSLNIE=SEEK\n"));
    m_pobyty = std::make_unique<TdmPobyty>();
    m_pobyty->WykazPobytow()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"), true);
    m_ruch = std::make_unique<TdmRuchSzpitalny>();
    m_dmKsiegi = std::make_unique<TdmPacjenciWrotnii>();
    m_ruch->WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"), true);
    FWarunki.SetState(QStringLiteral("PACJENCIWROTNII"));

    m_daneRuchu = new TKvnClientDataSet(this);
    m_daneRuchu->setObjectName(QStringLiteral("DaneRuchu"));
    for (const char* pole : {"PRZ_DATA", "WYP_DATA"})
        m_daneRuchu->AddField(QString::fromLatin1(pole), KvnFieldType::DateTime);
    for (const char* pole :
         {"CHOROBAZAS1", "CHOROBAWSP1", "LekarzProwadzacy", "Ksiega", "RozpoznanieWypisowe"})
        m_daneRuchu->AddField(QString::fromLatin1(pole), KvnFieldType::String, 100);
    m_daneRuchu->CreateDataSet();
    m_daneRuchu->SetLogChanges(false);

    DodajZrodlo(QStringLiteral("Pobyty"), m_pobyty->WykazPobytow());
    // The memo pages of each listed stay (diagnosis at admission, reason of a refusal).
    m_srcWykaz = new KvnDataSource(this);
    m_srcWykaz->SetDataSet(m_pobyty->WykazPobytow());
    m_wykazMemo = new TKvnMemoRecordDataSet(this);
    m_wykazMemo->setObjectName(QStringLiteral("PobytyMemo"));
    m_wykazMemo->SetKvnMemoStructure(TdmPobyty::kStrukturaDanych);
    m_wykazMemo->KvnCreateFieldStructure(nullptr, nullptr);
    m_wykazMemo->Close();
    m_wykazMemo->SetDataSource(m_srcWykaz);
    m_wykazMemo->SetDataField(QStringLiteral("DANE"));
    DodajZrodlo(QStringLiteral("PobytyMemo"), m_wykazMemo);
    DodajZrodlo(QStringLiteral("DaneRuchu"), m_daneRuchu);
    DodajZrodlo(QStringLiteral("OddzialyPobytu"), m_ruch->WykazRuchuOddzialowego());
    DodajZrodlo(QStringLiteral("ProceduryIzby"), m_ruch->ProceduryIzby());

    tsWarunki = new QWidget;
    auto* f = new QFormLayout(tsWarunki);
    auto* izba = new QHBoxLayout();
    Izba = new QComboBox(tsWarunki);
    Izba->setObjectName(QStringLiteral("Izba"));
    btnWyczyscIzbe = new QToolButton(tsWarunki);
    btnWyczyscIzbe->setObjectName(QStringLiteral("btnWyczyscIzbe"));
    btnWyczyscIzbe->setText(QStringLiteral("X"));
    connect(btnWyczyscIzbe, &QToolButton::clicked, this, [this] {
        Izba->setCurrentIndex(0);
        KvnTestForm();
    });
    connect(Izba, &QComboBox::currentIndexChanged, this, [this] { KvnTestForm(); });
    izba->addWidget(Izba, 1);
    izba->addWidget(btnWyczyscIzbe);
    f->addRow(QStringLiteral("Izba przyjęć"), izba);
    DataOd = new QDateEdit(tsWarunki);
    DataDo = new QDateEdit(tsWarunki);
    for (QDateEdit* e : {DataOd, DataDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    f->addRow(QStringLiteral("Za okres od"), DataOd);
    f->addRow(QStringLiteral("do"), DataDo);
    Zakres = new TKvnRadioGroup(QStringLiteral("Zakres"), tsWarunki);
    Zakres->setObjectName(QStringLiteral("Zakres"));
    Zakres->SetItems(kTekstyZakresu);
    Zakres->SetItemIndex(0);
    f->addRow(Zakres);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Warunki"));

    TKvnReport* wpi = Dodaj(QStringLiteral("WPI"), QStringLiteral("Pobyty"));
    TKvnReport* pod = Dodaj(QStringLiteral("POD"), QStringLiteral("Pobyty"));
    TKvnReport* kps = Dodaj(QStringLiteral("KPS"), QStringLiteral("Pobyty"));
    TKvnReport* pri = Dodaj(QStringLiteral("PRI"), QStringLiteral("ProceduryIzby"));
    for (TKvnReport* r : {wpi, pod, kps, pri}) {
        r->SetSqlVisible(true);
        r->SetSqlType(r == pri ? QStringLiteral("PRI") : QStringLiteral("WPI"));
        r->SetOpenDataObject(&FWarunki);
        r->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
            KlikniecieWRaporcie(item.tag);
        };
    }
    // The book of hospital stays reads each stay's movement while it runs or opens.
    m_pobyty->WykazPobytow()->AfterScroll = [this](KvnDataSet& d) {
        if (GetReportType() != u"KPS" || (!InOpening() && !InProgress()) || d.IsEmpty())
            return;
        DaneRuchuPobytu(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    };
}

TprnPacjenciWrotnii::~TprnPacjenciWrotnii() {
    m_pobyty->WykazPobytow()->AfterScroll = nullptr;
}

TKvnReport* TprnPacjenciWrotnii::Dodaj(const QString& kod, const QString& glowny) {
    TKvnReport* raport =
        DodajRaport(kod, QStringLiteral(":/admission/printouts/IZB_%1.xml").arg(kod), glowny, tsWarunki);
    raport->OnBegin = [this, kod](TKvnReport*) {
        if (kod == u"PRI")
            Procedury();
        else
            Pobyty();
    };
    return raport;
}

void TprnPacjenciWrotnii::Install() {
    if (!Installed()) {
        const TKontekstDrukuPobytu& k = Kontekst<TKontekstDrukuPobytu>();
        FIzba = k.Zaklad;
        FNazwaIzby = k.NazwaZakladu;
        Izba->clear();
        if (FIzba > 0) {
            Izba->addItem(FNazwaIzby, FIzba);
        } else {
            Izba->addItem(QString(), 0);
            for (const auto& [klucz, nazwa] : TdmPacjenciWrotnii::IzbyPrzyjec())
                Izba->addItem(nazwa, klucz);
        }
        Izba->setEnabled(FIzba <= 0);
        const QDate dzis = KvnClock::Instance().Now().date();
        DataOd->setDate(QDate(dzis.year(), dzis.month(), 1));
        DataDo->setDate(dzis);
    }
    TkvnPrintoutForm::Install();
}

void TprnPacjenciWrotnii::SetUserRights(const QString&, const QString&, const QString&, const QString&, int,
                                        const QString& APrefix, const QString&) {
    const TKontekstDrukuPobytu& k = Kontekst<TKontekstDrukuPobytu>();
    const int zaklad = k.Zaklad;
    TobjSzpitala* o = k.Szpital;
    QString grupa;
    if (zaklad > 0 && o)
        grupa = TdmZaklady::PoleZakladu(o->Zaklad(), QStringLiteral("GRUPA")).trimmed();
    const bool izba = grupa == u"I";
    TkvnPrintoutForm::SetUserRights(izba ? QStringLiteral("WROTNII") : QStringLiteral("MEDYCYNA"),
                                    izba ? QStringLiteral("ZESTIZBA") : QStringLiteral("ZESTODDZIAL"),
                                    QStringLiteral("R"), grupa, grupa.isEmpty() ? 0 : zaklad, APrefix,
                                    QStringLiteral("SEEK"));
}

void TprnPacjenciWrotnii::AfterChangeReport() {
    const QString kod = GetReportType();
    if (kod == u"POD")
        Zakres->SetItemIndex(3);
    else if (kod == u"KPS")
        Zakres->SetItemIndex(2);
}

void TprnPacjenciWrotnii::KvnTestForm() {
    TkvnPrintoutForm::KvnTestForm();
    if (!Installed())
        return;
    const QString kod = GetReportType();
    Zakres->setEnabled(kod != u"POD" && kod != u"KPS");
    Izba->setEnabled(FIzba <= 0);
    btnWyczyscIzbe->setVisible(FIzba <= 0 && Izba->currentData().toInt() > 0);
}

void TprnPacjenciWrotnii::KlikniecieWRaporcie(const QString& tag) {
    const int i = tag.indexOf(u';');
    const int pacjent = (i < 0 ? tag : tag.left(i)).trimmed().toInt();
    const int pobyt = i < 0 ? 0 : tag.mid(i + 1).trimmed().toInt();
    if (pacjent <= 0 || pobyt <= 0)
        return;
    FPacjent = pacjent;
    FPobyt = pobyt;
    if (!OnPobytWybrany) {
        ShowMsg(QStringLiteral("Pobranie pobytu z raportu\n\rtylko z programu dla izby przyjęć"));
        return;
    }
    OnPobytWybrany(pacjent, pobyt);
}

// --- Runs ----------------------------------------------------------------------------------------

void TprnPacjenciWrotnii::WarunkiTekstu(const QString& kod) {
    const int zakres = qMax(0, Zakres->ItemIndex());
    WarunekZakresu = Izba->currentText();
    if (zakres > 0 && (kod == u"WPI" || kod == u"PRI")) {
        if (!WarunekZakresu.isEmpty())
            WarunekZakresu += QStringLiteral(", ");
        WarunekZakresu += kTekstyZakresu.at(zakres);
    }
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
    WarunekOkresu = KvnFormat::FormatDateTime(format, DataOd->date().startOfDay()) + QStringLiteral(" : ") +
                    KvnFormat::FormatDateTime(format, DataDo->date().startOfDay());
    TKvnOpenDataObject& o = FWarunki;
    o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(Izba->currentData().toInt());
    o.FieldByName(QStringLiteral("data_pocz"))->SetAsDateTime(DataOd->date().startOfDay());
    o.FieldByName(QStringLiteral("data_kon"))->SetAsDateTime(DataDo->date().startOfDay());
    o.FieldByName(QStringLiteral("ZakresPobytowIzby"))->SetAsInteger(zakres);
    o.FieldByName(QStringLiteral("OpisZakresu"))->SetAsString(kTekstyZakresu.at(zakres));
}

void TprnPacjenciWrotnii::Pobyty() {
    WarunkiTekstu(GetReportType());
    m_pobyty->WykazPobytowOtworz(FWarunki, false);
}

void TprnPacjenciWrotnii::Procedury() {
    WarunkiTekstu(QStringLiteral("PRI"));
    m_ruch->ProceduryIzbyOtworz(FWarunki);
}

void TprnPacjenciWrotnii::DaneRuchuPobytu(int APobyt) {
    const auto data = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    m_daneRuchu->DisableControls();
    m_daneRuchu->EmptyDataSet();
    if (const auto dane = m_dmKsiegi->DaneRuchuPobytu(APobyt)) {
        KvnDataSet& d = *m_daneRuchu;
        d.Append();
        UstawLubWyczysc(d, "PRZ_DATA", data(dane->Przyjecie));
        UstawLubWyczysc(d, "WYP_DATA", data(dane->Wypis));
        UstawLubWyczysc(d, "CHOROBAZAS1", dane->ChorobaZas1);
        UstawLubWyczysc(d, "CHOROBAWSP1", dane->ChorobaWsp1);
        d.FieldByName(QStringLiteral("LekarzProwadzacy")).SetAsString(dane->Lekarz);
        d.FieldByName(QStringLiteral("RozpoznanieWypisowe")).SetAsString(OpisRozpoznania(dane->ChorobaZas1));
        if (!dane->Ksiega.isEmpty())
            d.FieldByName(QStringLiteral("Ksiega")).SetAsString(dane->Ksiega);
        d.Post();
    }
    // The stay's ward rows as the ward list gives them, with its doctors and descriptions.
    m_ruch->WykazRuchuOddzialowegoOtworz(QStringLiteral("O.Pobyt = :pobyt"), QStringLiteral("O.Wizyta"),
                                         {APobyt});
    m_daneRuchu->First();
    m_daneRuchu->EnableControls();
}

TKvnClientDataSet* TprnPacjenciWrotnii::OddzialyPobytu() const {
    return m_ruch->WykazRuchuOddzialowego();
}

QString TprnPacjenciWrotnii::OpisRozpoznania(const QString& AKod) {
    const QString kod = AKod.trimmed();
    if (kod.isEmpty())
        return {};
    // A book lists the same few diagnoses many times: each is described once a run.
    auto it = m_opisyRozpoznan.constFind(kod);
    if (it == m_opisyRozpoznan.constEnd())
        it = m_opisyRozpoznan.insert(kod, OpisICD10(kod));
    return it->isEmpty() ? kod : *it;
}
