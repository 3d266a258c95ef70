#include "hospital/printouts/pPacjenciOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncTexts.h"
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
#include "ui/grid/KvnDataSumDataSet.h"

#include <QApplication>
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

// The summary levels of the patients' summary: key=description, in the order offered.
const char* const kPoziomy[] = {"Pacjent=Pacjent",
                                "Plec=Płeć",
                                "RokUrodzenia=Rok urodzenia",
                                "Lekarz=Lekarz Prowadzący",
                                "ChorobaZas1=Choroba zasadnicza",
                                "ChorobaZas2=Kod V-y",
                                "ChorobaZas3=Kod dodatkowy",
                                "ChorobaWsp1=Choroba współistniejąca 1",
                                "ChorobaWsp2=Choroba współistniejąca 2",
                                "ChorobaWsp3=Choroba współistniejąca 3",
                                "PrzZgonu1=Przyczyna zgonu 1",
                                "PrzZgonu2=Przyczyna zgonu 2",
                                "PrzZgonu3=Przyczyna zgonu 3",
                                "Wyp_tryb=Tryb wypisu",
                                "KodSwiadczMZ=Kod świadczenia MZ",
                                "KodSwiadczMZ3=Kod świadczenia MZ 3",
                                "Gl_swiadczenie=Świadczenie NFZ",
                                "Wyp_swiadcz=Świadczenie",
                                "Dok_ubezp_typ_instytucji=Rodzaj płatnika",
                                "DOK_UBEZP_ODDZIAL_NFZ=Oddział NFZ",
                                "skr_firma=Firma kierująca",
                                "Dok_ubezp_typ_instytucji;DOK_UBEZP_ODDZIAL_NFZ;skr_firma=Płatnik",
                                "JGP=Grupa JGP"};

QString Wartosc(const KvnDataSet& d, const QString& pole) {
    const KvnField* f = d.FindField(pole);
    return f ? f->AsString().trimmed() : QString();
}

QString Slownik(const QString& sekcja, const QString& wartosc) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(sekcja, wartosc) : QString();
}

QString OpisFirmy(int firma) {
    return firma > 0 ? OpisObiektu(QStringLiteral("K"), firma) : QString();
}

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
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(
            *m_ruchDzienny, Oddzial(), m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
    };
    m_srcDziennik->SetDataSet(m_dziennik);

    m_sumyPacjentow = new TKvnDataSumDataSet(this);
    m_sumyPacjentow->setObjectName(QStringLiteral("SumyPacjentow"));
    {
        const struct {
            const char* nazwa;
            KvnFieldType typ;
            int rozmiar;
        } pola[] = {{"Poziom1", KvnFieldType::String, 100},
                    {"Poziom2", KvnFieldType::String, 100},
                    {"Poziom3", KvnFieldType::String, 100},
                    {"Pacjent", KvnFieldType::Integer, 0},
                    {"Plec", KvnFieldType::String, 10},
                    {"RokUrodzenia", KvnFieldType::String, 10},
                    {"NAZWAZAKLADU", KvnFieldType::String, 100},
                    {"OSOBYNAZWISKO", KvnFieldType::String, 50},
                    {"OSOBYIMIE", KvnFieldType::String, 20},
                    {"OsobyNazwImie", KvnFieldType::String, 50},
                    {"CHOROBAZAS1", KvnFieldType::String, 8},
                    {"CHOROBAZAS2", KvnFieldType::String, 8},
                    {"CHOROBAZAS3", KvnFieldType::String, 8},
                    {"CHOROBAWSP1", KvnFieldType::String, 8},
                    {"CHOROBAWSP2", KvnFieldType::String, 8},
                    {"CHOROBAWSP3", KvnFieldType::String, 8},
                    {"PRZZGONU1", KvnFieldType::String, 6},
                    {"PRZZGONU2", KvnFieldType::String, 6},
                    {"PRZZGONU3", KvnFieldType::String, 6},
                    {"KODSWIADCZMZ", KvnFieldType::String, 10},
                    {"WYP_SWIADCZ", KvnFieldType::String, 3},
                    {"WYP_TRYB", KvnFieldType::String, 1},
                    {"GL_SWIADCZENIE", KvnFieldType::String, 5},
                    {"Lekarz", KvnFieldType::Integer, 0},
                    {"DOK_UBEZP_TYP_INSTYTUCJI", KvnFieldType::String, 1},
                    {"DOK_UBEZP_ODDZIAL_NFZ", KvnFieldType::String, 3},
                    {"SKR_FIRMA", KvnFieldType::Integer, 0},
                    {"PlatnikFirma", KvnFieldType::String, 10},
                    {"Ilosc", KvnFieldType::Integer, 0},
                    {"JGP", KvnFieldType::String, 5}};
        for (const auto& p : pola)
            m_sumyPacjentow->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    }
    m_sumyPacjentow->KvnSourceDataSet = m_ruch->WykazRuchuOddzialowego();
    m_zrodla[QStringLiteral("SumyPacjentow")] =
        std::make_unique<RptDataSource>(QStringLiteral("SumyPacjentow"), m_sumyPacjentow);
    m_zrodla[QStringLiteral("RuchOddzialowy")] =
        std::make_unique<RptDataSource>(QStringLiteral("RuchOddzialowy"), m_ruch->WykazRuchuOddzialowego());
    m_zrodla[QStringLiteral("Pobyty")] =
        std::make_unique<RptDataSource>(QStringLiteral("Pobyty"), m_pobyty->Pobyty());
    m_zrodla[QStringLiteral("PobytyMemo")] =
        std::make_unique<RptDataSource>(QStringLiteral("PobytyMemo"), m_pobyty->PobytyMemo());
    m_zrodla[QStringLiteral("Dziennik")] =
        std::make_unique<RptDataSource>(QStringLiteral("Dziennik"), m_dziennik);
    m_zrodla[QStringLiteral("RuchDzienny")] =
        std::make_unique<RptDataSource>(QStringLiteral("RuchDzienny"), m_ruchDzienny);

    BudujStrony();
    TKvnReport* wpo = DodajRaport(QStringLiteral("WPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    TKvnReport* kpo = DodajRaport(QStringLiteral("KPO"), QStringLiteral("RuchOddzialowy"), tsWarunki);
    TKvnReport* spo = DodajRaport(QStringLiteral("SPO"), QStringLiteral("SumyPacjentow"), tsWarunki);
    DodajRaport(QStringLiteral("DZN"), QStringLiteral("Dziennik"), tsWarunki);
    DodajRaport(QStringLiteral("ZDZ"), QStringLiteral("Dziennik"), tsWarunki);
    for (TKvnReport* r : {wpo, kpo, spo}) {
        r->SetSqlVisible(true);
        r->SetSqlType(QStringLiteral("WPO"));
        r->SetOpenDataObject(&FWarunki);
    }
    wpo->Report()->OnClickObject = [this](RptReport&, const RptDrawItem& item) {
        KlikniecieWRaporcie(item.tag);
    };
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
    TypPobytu = new QComboBox(tsWarunki);
    TypPobytu->setObjectName(QStringLiteral("TypPobytu"));
    f->addRow(QStringLiteral("Typ pobytu"), TypPobytu);
    Anulowanie = new TKvnRadioGroup(QStringLiteral("Anulowanie"), tsWarunki);
    Anulowanie->SetItems({std::begin(kTekstyAnulowania), std::end(kTekstyAnulowania)});
    Anulowanie->SetItemIndex(1);
    f->addRow(Anulowanie);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Warunki"));

    tsPodsumowanie = new QWidget;
    auto* p = new QFormLayout(tsPodsumowanie);
    Poziom1 = new QComboBox(tsPodsumowanie);
    Poziom2 = new QComboBox(tsPodsumowanie);
    Poziom3 = new QComboBox(tsPodsumowanie);
    for (QComboBox* c : {Poziom1, Poziom2, Poziom3}) {
        c->addItem(QString(), QString());
        for (const char* linia : kPoziomy) {
            const QString l = QString::fromUtf8(linia);
            c->addItem(l.section(u'=', 1), l.section(u'=', 0, 0));
        }
    }
    Poziom3->setCurrentIndex(Poziom3->findData(QStringLiteral("Pacjent")));
    p->addRow(QStringLiteral("Nagłówek główny"), Poziom1);
    p->addRow(QStringLiteral("Nagłówek dodatkowy"), Poziom2);
    p->addRow(QStringLiteral("Dane podstawowe"), Poziom3);
    ConditionPageControl->addTab(tsPodsumowanie, QStringLiteral("Podsumowanie"));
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
    if (kod == u"SPO")
        raport->SetStandardVisible(false);
    raport->OnBegin = [this, kod](TKvnReport*) {
        if (kod == u"WPO")
            WPO();
        else if (kod == u"KPO")
            KPO();
        else if (kod == u"SPO")
            SPO();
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
        TypPobytu->clear();
        TypPobytu->addItem(QString(), QString());
        for (const QString& linia : SlownikTypowPobytow().split(u'\n', Qt::SkipEmptyParts))
            TypPobytu->addItem(linia.section(u'=', 1).trimmed(), linia.section(u'=', 0, 0).trimmed());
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
        grupa = z.Active() && !z.IsEmpty() ? z.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed()
                                           : QString();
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
    TypPobytu->setVisible(!dziennik);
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

void TprnPacjenciOddzialu::ReportUserFunction(const QString& name, const QVariantList& args,
                                              QVariant& result) {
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
    o.FieldByName(QStringLiteral("TypPobytuSzpitalnego"))->SetAsString(TypPobytu->currentData().toString());
    o.FieldByName(QStringLiteral("OpisTypuPobytu"))->SetAsString(TypPobytu->currentText());
    const int anulowanie = qMax(0, Anulowanie->ItemIndex());
    o.FieldByName(QStringLiteral("WskaznikAnulowania"))->SetAsInteger(anulowanie);
    o.FieldByName(QStringLiteral("opisAnulowania"))->SetAsString(kTekstyAnulowania[anulowanie]);
}

void TprnPacjenciOddzialu::WarunkiTekstu() {
    const QString format = DisplayDateFormat().isEmpty() ? QStringLiteral("dd-mm-yyyy") : DisplayDateFormat();
    const int zakres = qMax(0, ZakresPobytow->ItemIndex());
    QStringList czesci = {Roduroz->currentText(), TypPobytu->currentText()};
    WarunekOkresu = kTekstyZakresu[zakres];
    if (zakres > 0)
        WarunekOkresu += u' ' + KvnFormat::FormatDateTime(format, PobytOd->date().startOfDay()) +
                         QStringLiteral(" : ") +
                         KvnFormat::FormatDateTime(format, PobytDo->date().startOfDay());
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
        (DisplayDateFormat().isEmpty() ? QStringLiteral("dd-mm-yyyy") : DisplayDateFormat()) +
        QStringLiteral(" hh:nn");
    WarunekZakresu = Roduroz->currentText();
    WarunekOkresu = KvnFormat::FormatDateTime(format, Poczatek()) + QStringLiteral("  :  ") +
                    KvnFormat::FormatDateTime(format, Koniec().addDays(1));
    m_liczenieDziennika = true;
    const auto koniec = qScopeGuard([this] { m_liczenieDziennika = false; });
    TdmRuchSzpitalny::DziennikOddzialu(*m_dziennik, Oddzial(), Poczatek(), Koniec());
    m_liczenieDziennika = false;
    m_dziennik->First();
    if (GetReportType() == u"ZDZ" && !m_dziennik->IsEmpty())
        TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(
            *m_ruchDzienny, Oddzial(), m_dziennik->FieldByName(QStringLiteral("Dzien")).AsDateTime());
}

// --- The patients' summary -----------------------------------------------------------------------

QString TprnPacjenciOddzialu::BladPoziomow(const QString& poziom1, const QString& poziom2,
                                           const QString& poziom3) {
    if (poziom3.isEmpty())
        return QStringLiteral("Brak opisu danych podstawowych");
    if (poziom3 == poziom1 || poziom3 == poziom2 || (!poziom1.isEmpty() && poziom1 == poziom2))
        return QStringLiteral("Opisy poziomów sumowania nie mogą się powtarzać");
    return {};
}

QString TprnPacjenciOddzialu::TekstPoziomu(const QString& klucz, const KvnDataSet& d) {
    if (klucz.isEmpty())
        return {};
    const QString k = klucz.toUpper();
    QString tekst = Wartosc(d, klucz);
    if (k == u"PACJENT") {
        tekst = Wartosc(d, QStringLiteral("NAZWISKO")) + u' ' + Wartosc(d, QStringLiteral("IMIE")) +
                QStringLiteral(" (Pesel ") + Wartosc(d, QStringLiteral("PESEL")) + u')';
    } else if (k == u"PLEC") {
        tekst = Slownik(QStringLiteral("Plec"), tekst);
    } else if (k == u"ROKURODZENIA") {
        const KvnField* f = d.FindField(QStringLiteral("DATAURODZENIA"));
        tekst = f && !f->IsNull()
                    ? QStringLiteral("Rok urodzenia : ") + QString::number(f->AsDateTime().date().year())
                    : QString();
    } else if (k.startsWith(QStringLiteral("CHOROBA")) || k.startsWith(QStringLiteral("PRZZGONU"))) {
        const QString opis = tekst.isEmpty() ? QString() : OpisICD10(tekst);
        if (!opis.isEmpty())
            tekst += QStringLiteral(" : ") + opis;
    } else if (k == u"LEKARZ") {
        const int osoba = tekst.toInt();
        tekst = osoba > 0 ? OpisObiektu(QStringLiteral("P"), osoba) : QString();
    } else if (k == u"SKR_FIRMA") {
        tekst = OpisFirmy(tekst.toInt());
    } else if (k == u"DOK_UBEZP_TYP_INSTYTUCJI;DOK_UBEZP_ODDZIAL_NFZ;SKR_FIRMA") {
        QStringList czesci = {
            Slownik(QStringLiteral("OddzialyNFZ_Min"), Wartosc(d, QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")))};
        if (const int firma = Wartosc(d, QStringLiteral("SKR_FIRMA")).toInt(); firma > 1)
            czesci << OpisFirmy(firma);
        czesci.removeAll(QString());
        tekst = czesci.join(QStringLiteral(", "));
    } else if (k == u"JGP") {
        tekst = (tekst + u' ' + Wartosc(d, QStringLiteral("JGP_opis"))).trimmed();
    } else {
        const struct {
            const char* klucz;
            const char* sekcja;
        } slowniki[] = {{"KODSWIADCZMZ", "KodSwiadczMZ"},
                        {"KODSWIADCZMZ3", "KodSwiadczMZ3"},
                        {"WYP_TRYB", "TrybWypisuMz2002Oddzial"},
                        {"WYP_SWIADCZ", "TypySwiadczen"},
                        {"GL_SWIADCZENIE", "TypyGlSwiadczenOddzialu"},
                        {"DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika"},
                        {"DOK_UBEZP_ODDZIAL_NFZ", "OddzialyNFZ_Min"}};
        for (const auto& s : slowniki)
            if (k == QLatin1String(s.klucz))
                tekst = Slownik(QString::fromLatin1(s.sekcja), tekst);
    }
    return tekst.trimmed().isEmpty() ? QStringLiteral("...") : tekst.trimmed();
}

void TprnPacjenciOddzialu::SPO() {
    const QString poziomy[3] = {Poziom1->currentData().toString(), Poziom2->currentData().toString(),
                                Poziom3->currentData().toString()};
    if (const QString blad = BladPoziomow(poziomy[0], poziomy[1], poziomy[2]); !blad.isEmpty())
        throw EKvnError(blad);
    QStringList klucze;
    bool jgp = false;
    for (int i = 0; i < 3; ++i) {
        SetReportVariable(QStringLiteral("Naglowek%1").arg(i + 1), poziomy[i].isEmpty()
                                                                       ? QString()
                                                                       : (i == 0   ? Poziom1
                                                                          : i == 1 ? Poziom2
                                                                                   : Poziom3)
                                                                             ->currentText());
        jgp = jgp || poziomy[i] == u"JGP";
        if (!poziomy[i].isEmpty())
            klucze << poziomy[i].split(u';');
    }
    WarunkiTekstu();
    WypelnijWarunki();
    FWarunki.FieldByName(QStringLiteral("UwzgledniajBledyNFZ"))->SetAsBoolean(false);
    FWarunki.FieldByName(QStringLiteral("RuchOddzialuOrder"))->SetAsString(QString());
    TKvnClientDataSet& wykaz = *m_ruch->WykazRuchuOddzialowego();
    wykaz.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("JGP"), jgp);
    m_ruch->WykazRuchuOddzialowegoOtworz(FWarunki);
    for (const QString& klucz : klucze)
        if (!wykaz.FindField(klucz) || !m_sumyPacjentow->FindField(klucz))
            throw EKvnError(QStringLiteral("Poziomu sumowania \"%1\" nie ma w wykazie pacjentów").arg(klucz));
    m_sumyPacjentow->SetIndexFieldNames(QString());
    m_sumyPacjentow->OnKvnAppend = [this, poziomy, &wykaz](TKvnDataSumDataSet& s) {
        for (int i = 0; i < 3; ++i)
            s.FieldByName(QStringLiteral("Poziom%1").arg(i + 1)).SetAsString(TekstPoziomu(poziomy[i], wykaz));
    };
    m_sumyPacjentow->OnKvnRecordRead = [this](TKvnDataSumDataSet& s) {
        StatusPanel1->setText(QStringLiteral("Odczytano : ") + QString::number(s.KvnRecordCount()));
        QApplication::processEvents();
        if (Przerwano())
            throw EKvnAbort();
    };
    m_sumyPacjentow->KvnCalculateSum(true, false, klucze.join(u';'), QStringLiteral("Ilosc"), QString());
    m_sumyPacjentow->SetIndexFieldNames(QStringLiteral("Poziom1;Poziom2;Poziom3"));
    m_sumyPacjentow->First();
}
