#include "clinic/pRejestracja.h"

#include "clinic/dAparaturaMedyczna.h"
#include "clinic/dDeklaracjeNFZ.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/documents/dDokumenty.h"
#include "reports/notifications/WydrukPacjentowi.h"
#include "reports/notifications/dmSMSMail.h"
#include "ui/controls/KvnRadioGroup.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct Opis {
    const char* kod;
    const char* glowny;
};
// The printouts, each from its built-in template; the report names are the templates'.
constexpr Opis kRaporty[] = {{"OSB", "Pacjent"},          {"DKL", "Deklaracja"},
                             {"DK1", "Deklaracja"},       {"DK2", "Deklaracja"},
                             {"DK3", "Deklaracja"},       {"OSW", "Pacjent"},
                             {"OSO", "Pacjent"},          {"ZLP", "ZleceniaPacjenta"},
                             {"ZLD", "ZleceniaPacjenta"}, {"APR", "ZleceniaPacjenta"}};

const QStringList kWarunkiZlecen = {QStringLiteral("Bieżące"),          QStringLiteral("Do realizacji"),
                                    QStringLiteral("Nie zrealizowane"), QStringLiteral("Rezerwa"),
                                    QStringLiteral("Od dnia"),          QStringLiteral("Za okres")};

void Ustaw(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
    o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
}

} // namespace

TprnRejestracja::TprnRejestracja(QWidget* parent) : TkvnPrintoutForm(parent) {
    setWindowTitle(QStringLiteral("Raporty rejestracji przychodni"));
    ActionList()->Info = QStringLiteral("REJ");
    ActionList()->Params.SetParamText(QStringLiteral(
        "[USERRIGHTS]\nZAKLADKA=MEDYCYNA\nPRAWO=PRNREJESTRACJA\nRODZAJ=R\nTYPDOTYCZY=\nDOMYSLNIE=SEEK\n"));
    m_dokumenty = std::make_unique<TdmDokumenty>();
    m_dokumenty->TypTeczek = QStringLiteral("M");
    m_smsMail = std::make_unique<TdmSMSMail>();

    m_zlecenia = std::make_unique<TdmZlecenia>();
    m_zlecenia->WykazZlecen()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                      QStringLiteral("NA_KIEDY_ZAOK"), true);
    m_aparatura = std::make_unique<TdmAparaturaMedyczna>();
    FWarunkiZlecen.SetState(QStringLiteral("ZLECENIAPACJENTAREJESTRACJI"));

    UtworzMemo(m_pacjentMemo, QStringLiteral("PacjentMemo"));
    for (const char* nazwa : {"Pacjent", "Deklaracja", "Oswiadczenie"})
        DodajZrodlo(QString::fromLatin1(nazwa));
    DodajZrodlo(QStringLiteral("ZleceniaPacjenta"), m_zlecenia->WykazZlecen());
    DodajZrodlo(QStringLiteral("RezerwacjeAparatury"), m_aparatura->RezerwacjeAparatury());
    // The equipment printout reads each order's reservations while it runs or opens.
    m_zlecenia->WykazZlecen()->AfterScroll = [this](KvnDataSet& d) {
        if (GetReportType() != u"APR" || (!InOpening() && !InProgress()) || d.IsEmpty())
            return;
        m_aparatura->RezerwacjeAparaturyOtworz(0, 0, d.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    };

    NazwImieAdres = new QLabel(this);
    NazwImieAdres->setObjectName(QStringLiteral("NazwImieAdres"));
    if (auto* uklad = qobject_cast<QVBoxLayout*>(layout()))
        uklad->insertWidget(0, NazwImieAdres);
    tsWarunki = new QWidget;
    auto* strona = new QVBoxLayout(tsWarunki);
    strona->addWidget(new QLabel(QStringLiteral("Dane do wydruku"), tsWarunki));
    mmDanePacjenta = new QPlainTextEdit(tsWarunki);
    mmDanePacjenta->setObjectName(QStringLiteral("mmDanePacjenta"));
    strona->addWidget(mmDanePacjenta);
    ConditionPageControl->addTab(tsWarunki, QStringLiteral("Dane do wydruku"));

    tsWarunkiOgolne = new QWidget;
    auto* f = new QFormLayout(tsWarunkiOgolne);
    WarunkiZlecen = new TKvnRadioGroup(QStringLiteral("Zlecenia pacjenta"), tsWarunkiOgolne);
    WarunkiZlecen->setObjectName(QStringLiteral("WarunkiZlecen"));
    WarunkiZlecen->SetItems(kWarunkiZlecen);
    WarunkiZlecen->SetItemIndex(1);
    f->addRow(WarunkiZlecen);
    DataOd = new QDateEdit(tsWarunkiOgolne);
    DataDo = new QDateEdit(tsWarunkiOgolne);
    for (QDateEdit* e : {DataOd, DataDo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(KvnDateDisplay::EditFormat());
    }
    f->addRow(QStringLiteral("od"), DataOd);
    f->addRow(QStringLiteral("do"), DataDo);
    const QDate dzis = QDate::currentDate();
    DataOd->setDate(dzis);
    DataDo->setDate(dzis.addDays(14));
    connect(DataOd, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { DataDo->setDate(d.addDays(14)); });
    WarunkiZlecen->OnClick = [this](QWidget*) { PokazDatyZlecen(); };
    ConditionPageControl->addTab(tsWarunkiOgolne, QStringLiteral("Warunki ogólne"));
    PokazDatyZlecen();

    for (const Opis& opis : kRaporty)
        Dodaj(QString::fromLatin1(opis.kod), QString::fromLatin1(opis.glowny));
    if (TdmDataBase* baza = TdmDataBase::Global(); baza && baza->Connected())
        FMailDostepny = UstawieniaPowiadomienWydruku(*m_smsMail, PodmiotVariables(0));
}

TprnRejestracja::~TprnRejestracja() {
    m_zlecenia->WykazZlecen()->AfterScroll = nullptr;
    // The memo follows the patient module of the visit object, which may go after this window.
    OdlaczMemo();
}

TKvnReport* TprnRejestracja::Dodaj(const QString& kod, const QString& glowny) {
    TKvnReport* raport = DodajRaport(kod, QStringLiteral(":/clinic/printouts/REJ_%1.xml").arg(kod), glowny,
                                     glowny == u"Pacjent" ? tsWarunki : nullptr);
    raport->OnBegin = [this, kod](TKvnReport*) {
        if (kod.startsWith(u"DK"))
            Deklaracje(kod);
        else if (kod.startsWith(u"ZL") || kod == u"APR")
            Zlecenia();
        else
            DaneOsobowe();
    };
    if (kod == u"OSW" || kod == u"OSO")
        raport->OnEnd = [this](TKvnReport*) { PoOswiadczeniu(); };
    return raport;
}

TdmPacjenci& TprnRejestracja::Pacjenci() const {
    return *FdmPacjenci;
}

TdmDeklaracjeNFZ* TprnRejestracja::dmDeklaracjeNFZ() const {
    if (FobjPrzychodni && FobjPrzychodni->dmDeklaracjeNFZ())
        return FobjPrzychodni->dmDeklaracjeNFZ();
    return m_deklaracje.get();
}

TKontekstDrukuRejestracji TKontekstDrukuRejestracji::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    auto* wizyta = dynamic_cast<TobjDaneWizyty*>(AParam);
    return {wizyta, dynamic_cast<TobjPrzychodni*>(AParam),
            wizyta ? wizyta->dmPacjenci() : qobject_cast<TdmPacjenci*>(AParam)};
}

void TprnRejestracja::Install() {
    if (!Installed()) {
        const auto& k = Kontekst<TKontekstDrukuRejestracji>();
        FobjDaneWizyty = k.Wizyta;
        FdmPacjenci = k.Pacjenci;
        if (!FdmPacjenci)
            throw EKvnError(QStringLiteral("Brak pacjenta"));
        FobjPrzychodni = k.Przychodnia;
        TdmPacjenci& p = Pacjenci();
        // With the clinic object the templates read the patient's copy, refreshed before each
        // printout; with another visit object its patients directly.
        Dane("Pacjent") = FobjPrzychodni ? p.KopiaPacjentow() : p.Pacjenci();
        Dane("Oswiadczenie") = p.Odpowiedzi_EWUS();
        if (!dmDeklaracjeNFZ()) {
            m_deklaracje = std::make_unique<TdmDeklaracjeNFZ>();
            m_deklaracje->SetPacjenci(p.Pacjenci());
        }
        Dane("Deklaracja") = dmDeklaracjeNFZ()->DeklaracjaZbiorcza();
        PodlaczDane();
        m_pacjentMemo.Podlacz(p.Pacjenci());
        m_pacjentMemo.zaklad = FobjDaneWizyty ? FobjDaneWizyty->Zaklad() : 0;
        WlaczDokumenty(m_dokumenty.get(), QStringLiteral("M"));
        SetRaportDoDokumentow(true);
        SetOpisTeczki(Tekst(p.Pacjenci(), QStringLiteral("NazwImie")));
        SetWysylkaMaila(FMailDostepny);
        const auto doDokumentow = actDoDokumentow->OnExecute;
        actDoDokumentow->OnExecute = [this, doDokumentow](QObject* sender) {
            TeczkiPacjenta();
            if (doDokumentow)
                doDokumentow(sender);
        };
        const auto mailIDokumenty = actDoMailaIDokumentow->OnExecute;
        actDoMailaIDokumentow->OnExecute = [this, mailIDokumenty](QObject* sender) {
            if (mailIDokumenty)
                mailIDokumenty(sender);
            TeczkiPacjenta();
        };
    }
    TkvnPrintoutForm::Install();
    Pacjenci().KopiujDanePacjenta();
    NazwImieAdres->setText(Tekst(Pacjenci().Pacjenci(), QStringLiteral("NazwImieAdres")));
}

void TprnRejestracja::PokazDatyZlecen() {
    const int i = WarunkiZlecen->ItemIndex();
    DataOd->setVisible(i == 4 || i == 5);
    DataDo->setVisible(i == 5);
    if (auto* f = qobject_cast<QFormLayout*>(tsWarunkiOgolne->layout())) {
        f->setRowVisible(DataOd, DataOd->isVisibleTo(tsWarunkiOgolne));
        f->setRowVisible(DataDo, DataDo->isVisibleTo(tsWarunkiOgolne));
    }
}

// The conditions page of the orders shows only for the order printouts.
void TprnRejestracja::AfterChangeReport() {
    TkvnPrintoutForm::AfterChangeReport();
    const QString typ = GetReportType();
    const bool zlecenia = typ == u"ZLP" || typ == u"ZLD" || typ == u"APR";
    const int i = ConditionPageControl->indexOf(tsWarunkiOgolne);
    if (i >= 0)
        ConditionPageControl->setTabVisible(i, zlecenia);
}

// The orders of the patient at the desk: the clinic object's registration entry ("Rejestracja")
// names the desk's unit.
void TprnRejestracja::Zlecenia() {
    const TKvnOpenDataField* rejestracja =
        FobjDaneWizyty ? FobjDaneWizyty->FindField(QStringLiteral("Rejestracja")) : nullptr;
    const int desk = rejestracja ? rejestracja->AsInteger() : 0;
    if (desk == 0)
        throw EKvnError(QStringLiteral("Brak danych"));
    BrakPacjenta();
    TKvnOpenDataObject& o = FWarunkiZlecen;
    Ustaw(o, "Pacjent", FobjDaneWizyty->Pacjent());
    Ustaw(o, "Pobyt", FobjDaneWizyty->Pobyt());
    Ustaw(o, "Rejestracja", desk);
    Ustaw(o, "WarunkiZlecenRejestracji", WarunkiZlecen->ItemIndex());
    Ustaw(o, "data_pocz", QDateTime(DataOd->date(), QTime()));
    Ustaw(o, "data_kon", QDateTime(DataDo->date(), QTime()));
    m_zlecenia->WykazZlecenOtworz(o);
    if (m_zlecenia->WykazZlecen()->IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych o zleceniach"));
    Pacjenci().KopiujDanePacjenta();
}

void TprnRejestracja::BrakPacjenta() const {
    const KvnDataSet* p = Pacjenci().Pacjenci();
    if (!p || !p->Active())
        throw EKvnError(QStringLiteral("Brak pacjenta"));
}

void TprnRejestracja::DaneOsobowe() {
    BrakPacjenta();
    const KvnDataSet* odpowiedzi = Pacjenci().Odpowiedzi_EWUS();
    FDataCwu =
        MaWiersz(odpowiedzi) ? odpowiedzi->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime() : QDateTime();
    Pacjenci().KopiujDanePacjenta();
}

// The statement may have moved through the answers: the one current before is current again.
void TprnRejestracja::PoOswiadczeniu() {
    TKvnClientDataSet* o = Pacjenci().Odpowiedzi_EWUS();
    if (!o || !o->Active() || o->IsEmpty())
        return;
    const auto data = [o] { return o->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime(); };
    if (data() == FDataCwu)
        return;
    for (o->First(); !o->Eof(); o->Next())
        if (data() == FDataCwu)
            return;
}

void TprnRejestracja::Deklaracje(const QString& kod) {
    BrakPacjenta();
    TdmDeklaracjeNFZ& dm = *dmDeklaracjeNFZ();
    // The patient's declarations valid today.
    TKvnOpenDataObject warunki;
    Ustaw(warunki, "Pacjent", Pacjenci().Pacjenci()->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    Ustaw(warunki, "AktualnoscDeklaracji", 1);
    dm.DeklaracjaZbiorczaUtworz(warunki);
    TKvnClientDataSet& z = *dm.DeklaracjaZbiorcza();
    if (z.IsEmpty())
        throw EKvnError(QStringLiteral("Brak danych o deklaracjach"));
    Pacjenci().KopiujDanePacjenta();
    const struct {
        const char* kod;
        const char* pole;
        const char* blad;
    } wymagane[] = {{"DK1", "DeklaracjaLekarzaOpis", "Brak deklaracji lekarza"},
                    {"DK2", "DeklaracjaPielegniarkiOpis", "Brak deklaracji pielęgniarki"},
                    {"DK3", "DeklaracjaPoloznejOpis", "Brak deklaracji położnej"}};
    for (const auto& w : wymagane)
        if (kod == QLatin1String(w.kod) && Tekst(&z, QString::fromLatin1(w.pole)).isEmpty())
            throw EKvnError(QString::fromUtf8(w.blad));
}

QString TprnRejestracja::MiejsceNauki() const {
    const QString nauka = Tekst(Pacjenci().Pacjenci(), QStringLiteral("NAUKA"));
    if (nauka != u"1" && nauka != u"2")
        return {};
    const auto memo = [this](const char* pole) {
        return Tekst(m_pacjentMemo.dane, QString::fromLatin1(pole));
    };
    const auto polacz = [](const QStringList& czesci, const QString& sep) {
        QStringList dane;
        for (const QString& c : czesci)
            if (!c.isEmpty())
                dane << c;
        return dane.join(sep);
    };
    return polacz({memo("Frm_nazwa"), polacz({memo("Frm_KodPoczt"), memo("Frm_Miejsc")}, QStringLiteral(" ")),
                   polacz({memo("Frm_ulica"), memo("Frm_dom")}, QStringLiteral(" "))},
                  QStringLiteral(", "));
}

void TprnRejestracja::GetReportValue(const QString& name, QVariant& value) {
    TkvnPrintoutForm::GetReportValue(name, value);
    if (name.compare(QStringLiteral("DANEPACJENTA"), Qt::CaseInsensitive) == 0)
        value = mmDanePacjenta->toPlainText();
    else if (name.compare(QStringLiteral("MIEJSCENAUKI"), Qt::CaseInsensitive) == 0)
        value = MiejsceNauki();
}

void TprnRejestracja::TeczkiPacjenta() {
    if (!FobjDaneWizyty || FobjDaneWizyty->Pobyt() == 0)
        throw EKvnError(QStringLiteral("Brak danych wizyty pacjenta"));
    TKvnOpenDataObject& d = FWarunkiDokumentow;
    d.ClearFields();
    d.SetState({});
    Ustaw(d, "pacjent", FobjDaneWizyty->Pacjent());
    Ustaw(d, "zaklad", FobjDaneWizyty->Zaklad());
    Ustaw(d, "Klucz_obcyDokumentowPacjenta", FobjDaneWizyty->Pobyt());
    Ustaw(d, "WarunkiDokumentowPacjenta", 0);
    Ustaw(d, "TylkoDokumentyBiezacegoZakladu", true);
    Ustaw(d, "OtwarciePustegoDokumentu", true);
    m_dokumenty->TeczkiOtworz(d);
}

void TprnRejestracja::AfterSaveToDocuments() {
    TkvnPrintoutForm::AfterSaveToDocuments();
    if (auto* dokumenty = FobjPrzychodni ? TdmDokumenty::ZarejestrowanyW(*FobjPrzychodni) : nullptr)
        dokumenty->Dokumenty_teczki()->Refresh();
}

void TprnRejestracja::BeforeMail() {
    if (!ZwyklyAdresMailowy(Tekst(Pacjenci().Pacjenci(), QStringLiteral("ADRMAIL"))))
        throw EKvnError(QStringLiteral("Brak adresu mailowego pacjenta"));
    QString temat = KvnReport() ? KvnReport()->ReportName() : QString();
    QString tresc = QStringLiteral("Mail z systemu S.VORN");
    if (!AskMailData(temat, tresc))
        throw EKvnAbort();
    FTematMaila = temat;
    FTrescMaila = tresc;
}

void TprnRejestracja::SendMail(const QString& fileName) {
    const KvnDataSet& p = *Pacjenci().Pacjenci();
    WyslijWydrukPacjentowi(
        *m_smsMail, p.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), Pacjenci().TelefonSMS(),
        p.FieldByName(QStringLiteral("ADRMAIL")).AsString().trimmed(), FTematMaila, FTrescMaila, fileName);
}
