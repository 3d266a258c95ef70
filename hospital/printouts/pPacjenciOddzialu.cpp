#include "hospital/printouts/pPacjenciOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/dmPobyty.h"
#include "registers/dmZaklady.h"
#include "reports/engine/RptDrawItem.h"
#include "reports/engine/RptReport.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTimeEdit>

namespace {

const QString kTekstyZakresu[] = {QStringLiteral("Bieżący pacjenci"), QStringLiteral("Przyjęci w okresie"),
                                  QStringLiteral("Wypisani w okresie")};
const QString kTekstyAnulowania[] = {QStringLiteral("Wszystko"), QStringLiteral("Bez anulowanych"),
                                     QStringLiteral("Anulowane")};

} // namespace

TprnPacjenciOddzialu::TprnPacjenciOddzialu(QWidget* parent) : TkvnReportForm(parent) {
    setWindowTitle(QStringLiteral("Pacjenci oddziału szpitalnego"));
    ActionList()->Info = QStringLiteral("POD");
    m_pobyty = std::make_unique<TdmPobyty>();
    m_pobyty->Pobyty()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                QStringLiteral("PACJENCIODDZIALU"), true);
    m_ruch = std::make_unique<TdmRuchSzpitalny>();
    m_ruch->WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("STATE"), QStringLiteral("PACJENCIODDZIALU"), true);
    FWarunki.SetState(QStringLiteral("PACJENCIODDZIALU"));

    m_dziennik = new TKvnClientDataSet(this);
    m_dziennik->setObjectName(QStringLiteral("Dziennik"));
    TdmRuchSzpitalny::UtworzDziennik(*m_dziennik);
    m_ruchDzienny = new TKvnClientDataSet(this);
    m_ruchDzienny->setObjectName(QStringLiteral("RuchDziennyNazwiska"));
    TdmRuchSzpitalny::UtworzRuchDziennyNazwiska(*m_ruchDzienny);
    // The daily statement lists the patients of the day the journal stands on.
    m_srcDziennik = new KvnDataSource(this);
    m_srcDziennik->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (pole || m_liczenieDziennika || GetReportType() != u"ZDZ" || !m_dziennik->Active() ||
            m_dziennik->IsEmpty())
            return;
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(*m_ruchDzienny, Oddzial(),
                                                    m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
    };
    m_srcDziennik->SetDataSet(m_dziennik);

    m_zrodla[QStringLiteral("RuchOddzialowy")] =
        std::make_unique<RptDataSource>(QStringLiteral("RuchOddzialowy"), m_ruch->WykazRuchuOddzialowego());
    m_zrodla[QStringLiteral("Pobyty")] = std::make_unique<RptDataSource>(QStringLiteral("Pobyty"), m_pobyty->Pobyty());
    m_zrodla[QStringLiteral("PobytyMemo")] =
        std::make_unique<RptDataSource>(QStringLiteral("PobytyMemo"), m_pobyty->PobytyMemo());
    m_zrodla[QStringLiteral("Dziennik")] = std::make_unique<RptDataSource>(QStringLiteral("Dziennik"), m_dziennik);
    m_zrodla[QStringLiteral("RuchDzienny")] =
        std::make_unique<RptDataSource>(QStringLiteral("RuchDzienny"), m_ruchDzienny);

    BudujStrony();
    TKvnReport* wpo = DodajRaport(QStringLiteral("WPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    TKvnReport* kpo = DodajRaport(QStringLiteral("KPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    DodajRaport(QStringLiteral("DZN"), QStringLiteral("Dziennik"), tsWarunki);
    DodajRaport(QStringLiteral("ZDZ"), QStringLiteral("Dziennik"), tsWarunki);
    for (TKvnReport* r : {wpo, kpo}) {
        r->SetSqlVisible(true);
        r->SetSqlType(QStringLiteral("WPO"));
        r->SetOpenDataObject(&FWarunki);
    }
    wpo->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) { KlikniecieWRaporcie(item.tag); };
    // Each register row of the stay book brings its stay, for the stay's own columns.
    m_ruch->WykazRuchuOddzialowego()->AfterScroll = [this](KvnDataSet& d) {
        if (GetReportType() != u"KPO" || (!InOpening() && !InProgress()) || d.IsEmpty())
            return;
        const int pobyt = d.FieldByName(QStringLiteral("POBYT")).AsInteger();
        if (pobyt > 0 && m_pobyty->KluczPobytu() != pobyt)
            m_pobyty->PobytyOtworz(pobyt);
    };
}

TprnPacjenciOddzialu::~TprnPacjenciOddzialu() {
    m_srcDziennik->SetDataSet(nullptr);
    m_ruch->WykazRuchuOddzialowego()->AfterScroll = nullptr;
}

void TprnPacjenciOddzialu::BudujStrony() {
    tsWarunki = new QWidget;
    auto* f = new QFormLayout(tsWarunki);
    Roduroz = new QComboBox(tsWarunki);
    Roduroz->setObjectName(QStringLiteral("Roduroz"));
    f->addRow(QStringLiteral("Oddział szpitala"), Roduroz);
    PobytOd = new QDateEdit(tsWarunki);
    PobytDo = new QDateEdit(tsWarunki);
    for (QDateEdit* e : {PobytOd, PobytDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    }
    f->addRow(QStringLiteral("Za okres od"), PobytOd);
    f->addRow(QStringLiteral("do"), PobytDo);
    DobaSzpitalna = new QTimeEdit(tsWarunki);
    DobaSzpitalna->setDisplayFormat(QStringLiteral("HH:mm"));
    f->addRow(QStringLiteral("Doba szpitalna od"), DobaSzpitalna);
    ZakresPobytow = new TKvnRadioGroup(QStringLiteral("Zakres"), tsWarunki);
    ZakresPobytow->SetItems({std::begin(kTekstyZakresu), std::end(kTekstyZakresu)});
    ZakresPobytow->SetItemIndex(0);
    f->addRow(ZakresPobytow);
    Anulowanie = new TKvnRadioGroup(QStringLiteral("Anulowanie"), tsWarunki);
    Anulowanie->SetItems({std::begin(kTekstyAnulowania), std::end(kTekstyAnulowania)});
    Anulowanie->SetItemIndex(1);
    f->addRow(Anulowanie);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Warunki"));
}

TKvnReport* TprnPacjenciOddzialu::DodajRaport(const QString& kod, const QString& glowny, QWidget* strona) {
    QFile plik(QStringLiteral(":/hospital/printouts/POD_%1.xml").arg(kod));
    if (!plik.open(QIODevice::ReadOnly))
        throw EKvnError(QStringLiteral("Brak wzorca wydruku ") + kod);
    auto* engine = new RptReport(this);
    for (auto& [nazwa, zrodlo] : m_zrodla)
        engine->AddDataSource(zrodlo.get());
    engine->LoadFromText(QString::fromUtf8(plik.readAll()));
    auto* raport = new TKvnReport(this);
    raport->SetReport(engine);
    raport->SetReportType(kod);
    raport->SetMainDataSet(Zrodlo(glowny));
    raport->SetStandardVisible(false);
    raport->SetConditionTab(strona);
    raport->OnBegin = [this, kod](TKvnReport*) {
        if (kod == u"WPO")
            WPO();
        else if (kod == u"KPO")
            KPO();
        else
            Dziennik_();
    };
    m_raporty[kod] = raport;
    return raport;
}

TKvnReport* TprnPacjenciOddzialu::Raport(const QString& kod) const {
    const auto it = m_raporty.find(kod);
    return it == m_raporty.end() ? nullptr : it->second;
}

RptDataSource* TprnPacjenciOddzialu::Zrodlo(const QString& nazwa) const {
    const auto it = m_zrodla.find(nazwa);
    return it == m_zrodla.end() ? nullptr : it->second.get();
}

KvnDataSet* TprnPacjenciOddzialu::Dziennik() const {
    return m_dziennik;
}

KvnDataSet* TprnPacjenciOddzialu::RuchDzienny() const {
    return m_ruchDzienny;
}

void TprnPacjenciOddzialu::Install() {
    if (!Installed()) {
        FobjSzpitala = dynamic_cast<TobjSzpitala*>(ParamObject());
        FOddzial = ArgsCount() > 1 ? ArgsAsInteger(1) : 0;
        FNazwaOddzialu = ArgsCount() > 2 ? ArgsAsString(2) : QString();
        Roduroz->clear();
        if (FOddzial > 0) {
            Roduroz->addItem(FNazwaOddzialu, FOddzial);
        } else {
            Roduroz->addItem(QString(), 0);
            for (const QString& linia : TdmRuchSzpitalny::OddzialyProgramu())
                Roduroz->addItem(linia.section(u'=', 1), linia.section(u'=', 0, 0).toInt());
        }
        Roduroz->setEnabled(FOddzial <= 0);
        const QDate dzis = KvnClock::Instance().Now().date();
        PobytOd->setDate(QDate(dzis.year(), dzis.month(), 1));
        PobytDo->setDate(dzis);
        const double doba = TdmRuchSzpitalny::DobaSzpitalna();
        DobaSzpitalna->setTime(doba > 0 ? QTime(0, 0).addSecs(qRound(doba * 86400)) : QTime(0, 0));
    }
    TkvnReportForm::Install();
}

void TprnPacjenciOddzialu::SetUserRights(const QString&, const QString&, const QString&, const QString&, int,
                                         const QString& APrefix, const QString&) {
    const int oddzial = ArgsCount() > 1 ? ArgsAsInteger(1) : 0;
    auto* o = dynamic_cast<TobjSzpitala*>(ParamObject());
    QString grupa;
    if (oddzial > 0 && o) {
        KvnDataSet& z = *o->dmZaklady()->Zaklady();
        grupa = z.Active() && !z.IsEmpty() ? z.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed() : QString();
    }
    const QString zakladka = grupa == u"O" ? QStringLiteral("ODDZIALY") : QStringLiteral("MEDYCYNA");
    TkvnReportForm::SetUserRights(zakladka, QStringLiteral("ZESTODDZIAL"), QStringLiteral("R"), grupa,
                                  grupa.isEmpty() ? 0 : oddzial, APrefix, QStringLiteral("SEEK"));
}

void TprnPacjenciOddzialu::KvnTestForm() {
    TkvnReportForm::KvnTestForm();
    if (!Installed())
        return;
    const QString kod = GetReportType();
    const bool dziennik = kod == u"DZN" || kod == u"ZDZ";
    DobaSzpitalna->setVisible(dziennik);
    ZakresPobytow->setVisible(!dziennik);
    Anulowanie->setVisible(!dziennik);
    const bool okres = dziennik || ZakresPobytow->ItemIndex() > 0;
    PobytOd->setEnabled(okres);
    PobytDo->setEnabled(okres);
}

void TprnPacjenciOddzialu::AddReportFunctions(TKvnReport* report) {
    TkvnReportForm::AddReportFunctions(report);
    if (RptReport* engine = report ? report->Report() : nullptr)
        if (!engine->HasFunction(QStringLiteral("OpisLozka")))
            engine->AddFunction(QStringLiteral("function OpisLozka(APobyt:integer) : string"),
                                QStringLiteral("Szpitalne"));
}

void TprnPacjenciOddzialu::ReportUserFunction(const QString& name, const QVariantList& args, QVariant& result) {
    if (name.toUpper() == u"OPISLOZKA") {
        const int pobyt = args.value(0).toInt();
        result = pobyt > 0 ? TdmRuchSzpitalny::OpisLozkaPobytu(pobyt) : QString();
        return;
    }
    TkvnReportForm::ReportUserFunction(name, args, result);
}

void TprnPacjenciOddzialu::KlikniecieWRaporcie(const QString& tag) {
    const QStringList czesci = tag.split(u';');
    if (czesci.size() < 3)
        return;
    const int pacjent = czesci.at(0).toInt();
    const int pobyt = czesci.at(1).toInt();
    const int wizyta = czesci.at(2).toInt();
    if (pacjent <= 0 || pobyt <= 0 || wizyta <= 0)
        return;
    if (!OnPobytWybrany) {
        ShowMsg(QStringLiteral("Pobranie pobytu z raportu\ntylko z programu dla oddziału szpitalnego"));
        return;
    }
    OnPobytWybrany(pacjent, pobyt, wizyta);
}

// --- Runs ----------------------------------------------------------------------------------------

int TprnPacjenciOddzialu::Oddzial() const {
    return Roduroz->currentData().toInt();
}

QDateTime TprnPacjenciOddzialu::Poczatek() const {
    return QDateTime(PobytOd->date(), DobaSzpitalna->time());
}

QDateTime TprnPacjenciOddzialu::Koniec() const {
    return QDateTime(PobytDo->date(), DobaSzpitalna->time());
}

void TprnPacjenciOddzialu::WypelnijWarunki() {
    TKvnOpenDataObject& o = FWarunki;
    o.FieldByName(QStringLiteral("RuchOddzialuZaklad"))->SetAsInteger(Oddzial());
    o.FieldByName(QStringLiteral("OpisZakladu"))->SetAsString(Roduroz->currentText());
    o.FieldByName(QStringLiteral("RuchOddzialuPoczatek"))->SetAsDateTime(PobytOd->date().startOfDay());
    o.FieldByName(QStringLiteral("RuchOddzialuKoniec"))->SetAsDateTime(PobytDo->date().startOfDay());
    const int zakres = qMax(0, ZakresPobytow->ItemIndex());
    o.FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(zakres);
    o.FieldByName(QStringLiteral("OpisZakresu"))->SetAsString(kTekstyZakresu[zakres]);
    const int anulowanie = qMax(0, Anulowanie->ItemIndex());
    o.FieldByName(QStringLiteral("WskaznikAnulowania"))->SetAsInteger(anulowanie);
    o.FieldByName(QStringLiteral("opisAnulowania"))->SetAsString(kTekstyAnulowania[anulowanie]);
}

void TprnPacjenciOddzialu::WarunkiTekstu() {
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("dd-mm-yyyy") : DisplayDateFormat();
    const int zakres = qMax(0, ZakresPobytow->ItemIndex());
    QStringList czesci = {Roduroz->currentText()};
    WarunekOkresu = kTekstyZakresu[zakres];
    if (zakres > 0)
        WarunekOkresu += u' ' + KvnFormat::FormatDateTime(format, PobytOd->date().startOfDay()) +
                         QStringLiteral(" : ") + KvnFormat::FormatDateTime(format, PobytDo->date().startOfDay());
    if (const int anulowanie = qMax(0, Anulowanie->ItemIndex()); anulowanie > 0)
        czesci << kTekstyAnulowania[anulowanie];
    czesci.removeAll(QString());
    WarunekZakresu = czesci.join(QStringLiteral(", "));
    SetReportVariable(QStringLiteral("StatusPobytu"), zakres);
}

void TprnPacjenciOddzialu::Rejestr(const QString& porzadek) {
    WarunkiTekstu();
    WypelnijWarunki();
    FWarunki.FieldByName(QStringLiteral("UwzgledniajBledyNFZ"))->SetAsBoolean(true);
    FWarunki.FieldByName(QStringLiteral("RuchOddzialuOrder"))->SetAsString(porzadek);
    m_ruch->WykazRuchuOddzialowego()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                             QStringLiteral("JGP"), false);
    m_ruch->WykazRuchuOddzialowegoOtworz(FWarunki);
}

void TprnPacjenciOddzialu::WPO() {
    Rejestr(QStringLiteral("O.Prz_data, O.Numer, P.Nazwisko, P.Imie"));
}

void TprnPacjenciOddzialu::KPO() {
    Rejestr(QStringLiteral("O.Rok, O.Numer"));
}

void TprnPacjenciOddzialu::Dziennik_() {
    const QString format =
        (DisplayDateFormat().isEmpty() ? QStringLiteral("dd-mm-yyyy") : DisplayDateFormat()) + QStringLiteral(" hh:nn");
    WarunekZakresu = Roduroz->currentText();
    WarunekOkresu = KvnFormat::FormatDateTime(format, Poczatek()) + QStringLiteral("  :  ") +
                    KvnFormat::FormatDateTime(format, Koniec().addDays(1));
    m_liczenieDziennika = true;
    const auto koniec = qScopeGuard([this] { m_liczenieDziennika = false; });
    TdmRuchSzpitalny::DziennikOddzialu(*m_dziennik, Oddzial(), Poczatek(), Koniec());
    m_liczenieDziennika = false;
    m_dziennik->First();
    if (GetReportType() == u"ZDZ" && !m_dziennik->IsEmpty())
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(*m_ruchDzienny, Oddzial(),
                                                    m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
}
