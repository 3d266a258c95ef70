#include "waitinglists/dKolejkiOczekujacych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "nfz/register/dKomunikacjaNFZ.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlDocument.h"
#include "waitinglists/lox_6_1_7_xbind.h"
#include "waitinglists/lxz_6_1_7_xbind.h"
#include "waitinglists/lxz_7_1_7_xbind.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <cmath>

namespace {

using namespace KvnFieldTypes;

constexpr KvnFieldType D = KvnFieldType::Date;

// The unit columns every dataset begins with.
#define KVN_KOLUMNY_JEDNOSTKI                                                                                \
    {"ZAKLAD", I, 0}, {"SYMBOL", S, 15}, {"NAZWA", S, 100}, {"NRJEDNOSTKI", S, 15}, {                        \
        "KOD_ODDZ_NFZ", S, 16                                                                                \
    }

const KvnFieldSpec kKolejki[] = {
    KVN_KOLUMNY_JEDNOSTKI,         {"DATA_OCENY", DT, 0},      {"WERSJA", I, 0},
    {"KATEGORIA", S, 1},           {"ILOSC_OSOB_CALK", I, 0},  {"CZAS_OCZEK_SZAC", I, 0},
    {"CZAS_OCZEK_RZECZ", I, 0},    {"PROCEDURA", I, 0},        {"NAZWAPROCEDURY", S, 200},
    {"CZAS_OCZEKIWANIA", DT, 0},   {"PROGRAMOWO", B, 0},       {"CZAS_RZECZYWISTY", DT, 0},
    {"CZAS_RZECZYWISTY_MC", I, 0}, {"OBSLUZENI", I, 0},        {"IL_OS_WYKONANO_MC", I, 0},
    {"IL_OS_SKRESLONO_MC", I, 0},  {"KodBadaniaNFZ", S, 15},   {"KODPROCEDURY", S, 15},
    {"OPISPOTWIERDZENIA", S, 250}, {"MinOdstepKolejki", I, 0}, {"Il_ZmianTerminu", I, 0},
    {"swiad_dla_dzieci", S, 1}};

const KvnFieldSpec kWykazOsob[] = {KVN_KOLUMNY_JEDNOSTKI,
                                   {"PROCEDURA", I, 0},
                                   {"WERSJA", I, 0},
                                   {"DATA_OCENY", DT, 0},
                                   {"PESEL", S, 11},
                                   {"TYPDOWODU", S, 1},
                                   {"DOWOD", S, 11},
                                   {"IMIE", S, 30},
                                   {"DRUGIEIMIE", S, 30},
                                   {"NAZWISKO", S, 60},
                                   {"KODPOCZTOWY", S, 10},
                                   {"KodTeryt", S, 7},
                                   {"PANSTWO", S, 40},
                                   {"MIEJSCOWOSC", S, 40},
                                   {"ULICA", S, 50},
                                   {"NRDOMU", S, 10},
                                   {"NRLOKALU", S, 10},
                                   {"TELEFON", S, 40},
                                   {"KATEGORIA", S, 1},
                                   {"NUMERLISTY", I, 0},
                                   {"ROZPOZNANIE", S, 60},
                                   {"DATAWPISU", DT, 0},
                                   {"OPERATOR", S, 30},
                                   {"DATAPLAN", D, 0},
                                   {"DOKLADNOSCPLANU", S, 1},
                                   {"PRZYCZYNAZMIANY", S, 200},
                                   {"DATASKRESLENIA", D, 0},
                                   {"KODSKRESLENIA", S, 2},
                                   {"KodBadaniaNFZ", S, 15},
                                   {"RODZAJWYKAZU", S, 1},
                                   {"KODPROCEDURY", S, 15},
                                   {"OPIEKUNPESEL", S, 11},
                                   {"OPIEKUNTYPDOWODU", S, 1},
                                   {"OPIEKUNDOWOD", S, 11},
                                   {"PrzyczynaRezygnacjiInna", S, 2},
                                   {"PrzyczynaRezygnacjiOpis", S, 1000},
                                   {"OperowanaStrona", S, 1},
                                   {"Przywrocenie", S, 1},
                                   {"onkologia_karta", S, 20},
                                   {"onkologia_etap", S, 20},
                                   {"przeniesienie", I, 0},
                                   {"ZmianaTerminuKod", S, 2},
                                   {"ZmianaTerminuOpis", S, 200}};
const KvnFieldSpec kOpisyOsob[] = {{"OpisSkreslenia", S, 500}, {"OpisDokladnosci", S, 10},
                                   {"OpisKategorii", S, 25},   {"OpiekunOpisTypDowodu", S, 25},
                                   {"OpisTypDowodu", S, 25},   {"DniOczekiwania", I, 0}};

const KvnFieldSpec kWolneTerminy[] = {KVN_KOLUMNY_JEDNOSTKI,    {"DATA_OCENY", DT, 0},
                                      {"WERSJA", I, 0},         {"KATEGORIA", S, 1},
                                      {"KodBadaniaNFZ", S, 15}, {"PROCEDURA", I, 0},
                                      {"KODPROCEDURY", S, 15},  {"NAZWAPROCEDURY", S, 200},
                                      {"TERMIN", DT, 0},        {"OPISPOTWIERDZENIA", S, 250}};

const KvnFieldSpec kHarmonogram[] = {
    KVN_KOLUMNY_JEDNOSTKI,    {"PROCEDURA", I, 0},          {"KATEGORIA_SB", S, 1},   {"LB_WPISANYCH", I, 0},
    {"LB_SKRESLONYCH", I, 0}, {"LB_SKRESLONYCH_WYK", I, 0}, {"KodBadaniaNFZ", S, 15}, {"DATA_OCENY", DT, 0}};

#undef KVN_KOLUMNY_JEDNOSTKI

const KvnFieldSpec kOpisKategorii[] = {{"OpisKategorii", S, 25}};
const KvnFieldSpec kOpisKategoriiHarmonogramu[] = {{"OpisKategorii", S, 40}};

const QString kNiepotwierdzona = QStringLiteral("Lista niepotwierdzona");
const QString kPoprawna = QStringLiteral("Lista poprawna");

// The day the database counts from: what a date that cannot be read is stored as.
const QDateTime kDzienZero(QDate(1899, 12, 30), QTime(0, 0));

// After day 0: a date the report gave.
bool PoDniuZero(const KvnField& f) {
    return !f.IsNull() && f.AsDateTime().isValid() && f.AsDateTime().date() > kDzienZero.date();
}

QDateTime DataZTekstu(const QString& tekst) {
    const QDate data = TextToDate(tekst.trimmed(), 0);
    return data.isValid() ? QDateTime(data, QTime(0, 0)) : kDzienZero;
}

QString OpisKategorii(const QString& k) {
    if (k == u"1")
        return QStringLiteral("Przypadek stabilny");
    if (k == u"2")
        return QStringLiteral("Przypadek pilny");
    return QStringLiteral("Przypadek ???");
}

QString OpisSkreslenia(const QString& kod, bool jestData) {
    static const QHash<QString, QString> opisy = {
        {QStringLiteral("1"), QStringLiteral("Wykonanie świadczenia przez danego świadczeniodawcę")},
        {QStringLiteral("2"),
         QStringLiteral("Powiadomienie przez osobę wpisaną na listę oczekujących o rezygnacji")},
        {QStringLiteral("3"),
         QStringLiteral("Zaprzestanie wykonywania świadczenia danego rodzaju przez danego świadczeniodawcę")},
        {QStringLiteral("5"),
         QStringLiteral("Przeniesienie osoby wpisanej na listę oczekujących na inną listę "
                        "oczekujących u danego świadczeniodawcy")},
        {QStringLiteral("6"), QStringLiteral("Zgon osoby wpisanej na listę oczekujących")},
        {QStringLiteral("7"),
         QStringLiteral("Potwierdzona przez Fundusz informacja, że osoba znajduje się na "
                        "liście oczekujących na to samo świadczenie u innego "
                        "świadczeniodawcy")},
        {QStringLiteral("8"), QStringLiteral("Niezgłoszenie się osoby wpisanej na listę oczekujących")},
        {QStringLiteral("9"), QStringLiteral("Inna przyczyna")},
        {QStringLiteral("10"), QStringLiteral("Brak dostarczonego skierowania")},
    };
    if (const auto it = opisy.constFind(kod); it != opisy.constEnd())
        return *it;
    return jestData ? QStringLiteral("Przyczyna skreślenia ???") : QString();
}

QString OpisTypuDowodu(const QString& typ, const QString& numer) {
    if (numer.isEmpty())
        return {};
    if (typ == u"1")
        return QStringLiteral("Dowód");
    if (typ == u"2")
        return QStringLiteral("Paszport");
    if (typ == u"3")
        return QStringLiteral("Nr ident do koordynacji");
    return {};
}

QString OpisKategoriiHarmonogramu(const QString& k) {
    static const QStringList opisy = {
        QStringLiteral("przyjęty na bieżąco"),      QStringLiteral("oczekujący "),
        QStringLiteral("oczekujący DILO"),          QStringLiteral("prawo poza kolejnością"),
        QStringLiteral("przyjęty w stanie nagłym"), QStringLiteral("kontynuujący leczenie")};
    bool ok = false;
    const int n = k.toInt(&ok);
    return ok && n >= 1 && n <= opisy.size() ? opisy[n - 1] : QStringLiteral("Przypadek ???");
}

void Opisy(KvnDataSet& d) {
    const auto ustaw = [&d](const char* nazwa, const QVariant& v) {
        if (KvnField* f = d.FindField(QString::fromLatin1(nazwa)))
            f->SetAsVariant(v);
    };
    if (d.FindField(QStringLiteral("OpisKategorii")))
        ustaw("OpisKategorii", OpisKategorii(Tekst(d, "KATEGORIA")));
    if (d.FindField(QStringLiteral("DOKLADNOSCPLANU"))) {
        const QString p = Tekst(d, "DOKLADNOSCPLANU");
        ustaw("OpisDokladnosci", p == u"1"   ? QStringLiteral("Dzień")
                                 : p == u"2" ? QStringLiteral("Tydzień")
                                             : QStringLiteral("Dokładność ???"));
    }
    if (d.FindField(QStringLiteral("KODSKRESLENIA"))) {
        const bool jestData = PoDniuZero(PoleZbioru(d, "DATASKRESLENIA"));
        ustaw("OpisSkreslenia", OpisSkreslenia(Tekst(d, "KODSKRESLENIA"), jestData));
        ustaw("OpisTypDowodu", OpisTypuDowodu(Tekst(d, "TYPDOWODU"), Tekst(d, "DOWOD")));
        ustaw("OpiekunOpisTypDowodu", OpisTypuDowodu(Tekst(d, "OPIEKUNTYPDOWODU"), Tekst(d, "OPIEKUNDOWOD")));
        if (jestData && !PoleZbioru(d, "DATAWPISU").IsNull())
            ustaw("DniOczekiwania", int(PoleZbioru(d, "DATAWPISU")
                                            .AsDateTime()
                                            .date()
                                            .daysTo(PoleZbioru(d, "DATASKRESLENIA").AsDateTime().date())));
        else
            ustaw("DniOczekiwania", QVariant());
    }
}

// A bound handle of a child element found by walking the children, as its binding's type.
template <class T> T Jako(const XmlBoundNode& rodzic, const XmlNode& dziecko) {
    return T(XmlBoundNode(dziecko, &T::Description(), rodzic.State()));
}

// An attribute by its name as written, a prefix included; empty when the element has none.
QString Atrybut(const XmlNode& n, const QString& nazwa) {
    for (const XmlAttribute& a : n.Attributes())
        if (a.QualifiedName == nazwa)
            return a.Value;
    return {};
}

const QString kIdTech = QStringLiteral("nfz:id-tech-kom-org");

// The unit's identifier at NFZ as the report gives it: a whole number, kept without leading zeros.
QString IdentyfikatorZRaportu(const XmlNode& lista) {
    const QString tekst = Atrybut(lista, kIdTech);
    bool ok = false;
    const qint64 v = tekst.trimmed().toLongLong(&ok);
    if (!ok)
        throw EXmlBindingError(lista.LocalName(), kIdTech, tekst,
                               QStringLiteral("nie jest liczbą całkowitą"));
    return QString::number(v);
}

// The same of a confirmation, compared as a number where it is one.
QString IdentyfikatorPotwierdzenia(const QString& tekst) {
    bool ok = false;
    const qint64 v = tekst.trimmed().toLongLong(&ok);
    return ok ? QString::number(v) : tekst;
}

// The problems of a list confirmation joined, or its acceptance.
QString WerdyktListy(const XmlNode& potwierdzenie) {
    const std::vector<XmlNode> problemy = potwierdzenie.ChildElements();
    if (problemy.empty())
        return kPoprawna;
    QString werdykt;
    for (const XmlNode& p : problemy)
        if (p.LocalName() == u"lista-problem")
            AddText(werdykt, QStringLiteral("; "), p.Attribute(QStringLiteral("opis")).trimmed());
    return werdykt;
}

QString KodProcedury(const XmlNode& n) {
    return n.HasAttribute(QStringLiteral("kod-proc")) ? n.Attribute(QStringLiteral("kod-proc")) : QString();
}

} // namespace

TdmKolejkiOczekujacych::TdmKolejkiOczekujacych(QObject* owner)
    : QObject(owner), FdmKomunikacjaNFZ(std::make_unique<TdmKomunikacjaNFZ>()),
      FdmGrafiki(std::make_unique<TdmGrafiki>()) {
    m_kolejki = NowyZbiorWPamieci(this, "Kolejki", kKolejki, kOpisKategorii);
    m_wykazOsob = NowyZbiorWPamieci(this, "KolejkiWykazOsob", kWykazOsob, kOpisyOsob);
    m_wykazOsob->SetIndexFieldNames(QStringLiteral("NRJEDNOSTKI;KODPROCEDURY;KodBadaniaNFZ;KATEGORIA;PESEL"));
    m_wolneTerminy = NowyZbiorWPamieci(this, "KolejkiWolneTerminy", kWolneTerminy, kOpisKategorii);
    m_wolneTerminy->SetIndexFieldNames(QStringLiteral("NRJEDNOSTKI;KODPROCEDURY;KodBadaniaNFZ;KATEGORIA"));
    m_harmonogram = NowyZbiorWPamieci(this, "HarmonogramPrzyjec", kHarmonogram, kOpisKategoriiHarmonogramu);
    for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_wolneTerminy})
        d->OnCalcFields = [](KvnDataSet& z) { Opisy(z); };
    m_harmonogram->OnCalcFields = [](KvnDataSet& z) {
        PoleZbioru(z, "OpisKategorii").SetAsString(OpisKategoriiHarmonogramu(Tekst(z, "KATEGORIA_SB")));
    };
    for (TKvnClientDataSet* d : {m_kolejki, m_harmonogram}) {
        d->BeforeInsert = [](KvnDataSet& z) {
            if (!z.Active()) {
                z.SetLogChanges(false);
                z.Open();
            }
        };
    }
    m_kolejki->BeforePost = [this](KvnDataSet&) { PrzedZapisemKolejki(*m_kolejki, false); };
    m_harmonogram->BeforePost = [this](KvnDataSet&) { PrzedZapisemKolejki(*m_harmonogram, true); };
    UstawFormatDaty(*m_kolejki);
    UstawFormatDaty(*m_wykazOsob);
    m_miesiecznie =
        NowyZbiorRejestru(this, QStringLiteral("KolejkiNFZMiesiecznie"), prvKolejkiNFZMiesiecznie);
}

TdmKolejkiOczekujacych::~TdmKolejkiOczekujacych() = default;

void TdmKolejkiOczekujacych::PrzygotujZbiory(std::initializer_list<TKvnClientDataSet*> AZbiory,
                                             QStatusBar* AStatusBar) {
    KolejkiZamknij();
    for (TKvnClientDataSet* d : AZbiory)
        if (!d->Active())
            d->CreateDataSet();
    if (AStatusBar)
        AStatusBar->showMessage(QStringLiteral("Otwieranie ..."));
}

void TdmKolejkiOczekujacych::KolejkiZamknij() {
    for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_harmonogram, m_wolneTerminy}) {
        if (!d->Active())
            continue;
        if (Edytowany(*d))
            d->Cancel();
        d->EmptyDataSet();
    }
    m_jednostkiNFZ.clear();
    m_jednostkiKodow.clear();
}

void TdmKolejkiOczekujacych::KolejkiMiesieczneOtworz(int ARok, int AMiesiac) {
    m_miesiecznie->QuickExecSQL(
        {QStringLiteral("SELECT * FROM KolejkiNFZMiesiecznie WHERE ROK = :rok AND MIESIAC = :miesiac")},
        {ARok, AMiesiac});
}

void TdmKolejkiOczekujacych::PokazPostep(int& ALicznik, QStatusBar* AStatus) {
    ++ALicznik;
    if (ALicznik % 50 != 0 || !AStatus)
        return;
    AStatus->showMessage(QStringLiteral("Odczytano pozycji kolejek : %1").arg(ALicznik));
    QApplication::processEvents();
}

void TdmKolejkiOczekujacych::PrzedZapisemKolejki(TKvnClientDataSet& d, bool AHarmonogram) {
    const QString nrJednostki = Tekst(d, "NRJEDNOSTKI");
    const QString symbol = Tekst(d, "SYMBOL");
    const QString kodNFZ = Tekst(d, "KOD_ODDZ_NFZ");
    if (!FWCzasieOdczytu) {
        if (nrJednostki.isEmpty())
            throw EKvnError(QStringLiteral("Brak części VII kodu resortowego jednostki"));
        if (symbol.isEmpty())
            throw EKvnError(QStringLiteral("Brak części VIII kodu resortowego jednostki"));
        if (kodNFZ.isEmpty())
            throw EKvnError(QStringLiteral("Brak numeru NFZ dla jednostki"));
    }
    const QString klucz = symbol + u'\x1f' + nrJednostki + u'\x1f' + kodNFZ;
    auto it = m_jednostkiKodow.find(klucz);
    if (it == m_jednostkiKodow.end()) {
        std::pair<int, QString> jednostka{0, QString()};
        TdmDataBase& baza = TdmDataBase::GlobalRequired();
        auto q = baza.NewQuery();
        baza.QuickExecSQL(
            *q,
            {QStringLiteral("SELECT KLUCZ, NAZWA FROM Zaklady WHERE SYMBOL = :s AND NRJEDNOSTKI = :n "
                            "AND KOD_ODDZ_NFZ = :k")},
            {symbol, nrJednostki, kodNFZ});
        if (!q->Eof())
            jednostka = {q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                         q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed()};
        it = m_jednostkiKodow.insert(klucz, jednostka);
    }
    if (it->first > 0) {
        PoleZbioru(d, "ZAKLAD").SetAsInteger(it->first);
        PoleZbioru(d, "NAZWA").SetAsString(it->second);
    } else if (!FWCzasieOdczytu) {
        throw EKvnError(
            QStringLiteral("Brak jednostki o podanym kodzie resortowych (cz. VII i VIII) i nr NFZ"));
    }
    const auto zero = [&d](const char* nazwa) {
        if (PoleZbioru(d, nazwa).IsNull())
            PoleZbioru(d, nazwa).SetAsInteger(0);
    };
    if (AHarmonogram) {
        for (const char* f : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
            zero(f);
        return;
    }
    for (const char* f :
         {"OBSLUZENI", "ILOSC_OSOB_CALK", "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC", "IL_OS_SKRESLONO_MC"})
        zero(f);
    if (PoleZbioru(d, "KATEGORIA").IsNull())
        PoleZbioru(d, "KATEGORIA").SetAsString(QStringLiteral("1"));
    if (!PoDniuZero(PoleZbioru(d, "DATA_OCENY")) && OpenDataObject) {
        const int rok = Liczba(*OpenDataObject, "Rok");
        const int miesiac = Liczba(*OpenDataObject, "miesiac");
        if (rok > 0 && miesiac >= 1 && miesiac <= 12)
            PoleZbioru(d, "DATA_OCENY").SetAsDateTime(QDateTime(PeriodLastDay(rok, miesiac), QTime(0, 0)));
    }
}

const TdmKolejkiOczekujacych::TJednostka& TdmKolejkiOczekujacych::JednostkaNFZ(const QString& AKodNFZ) {
    auto it = m_jednostkiNFZ.find(AKodNFZ);
    if (it != m_jednostkiNFZ.end())
        return *it;
    TJednostka j;
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    auto q = baza.NewQuery();
    baza.QuickExecSQL(
        *q, {QStringLiteral("SELECT KLUCZ, SYMBOL, NRJEDNOSTKI, NAZWA FROM Zaklady WHERE KOD_ODDZ_NFZ = :k")},
        {AKodNFZ});
    int klucz = 0;
    if (!q->Eof()) {
        klucz = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        j.Symbol = q->FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed();
        j.NrJednostki = q->FieldByName(QStringLiteral("NRJEDNOSTKI")).AsString().trimmed();
        j.Nazwa = q->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
    }
    if (j.NrJednostki.isEmpty())
        j.NrJednostki = QStringLiteral("000");
    if (j.Symbol.isEmpty())
        j.Symbol = QStringLiteral("0000");
    // The rows given these codes find this unit when posted: it is not read a second time. A unit
    // whose own parts are empty is not the one the placeholders name.
    const QString kody = j.Symbol + u'\x1f' + j.NrJednostki + u'\x1f' + AKodNFZ;
    if (!m_jednostkiKodow.contains(kody)) {
        const bool swoje =
            klucz > 0 && q->FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed() == j.Symbol &&
            q->FieldByName(QStringLiteral("NRJEDNOSTKI")).AsString().trimmed() == j.NrJednostki;
        if (swoje || klucz == 0)
            m_jednostkiKodow.insert(kody, swoje ? std::pair{klucz, j.Nazwa} : std::pair{0, QString()});
    }
    return *m_jednostkiNFZ.insert(AKodNFZ, j);
}

void TdmKolejkiOczekujacych::KolejkiOtworzZXML(const QString& xml) {
    using namespace lox_6_1_7;
    m_kolejki->SetLogChanges(false);
    m_wykazOsob->SetLogChanges(false);
    KolejkiZamknij();
    for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_wolneTerminy})
        if (!d->Active())
            d->CreateDataSet();
    for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_wolneTerminy})
        d->DisableControls();
    const auto wlacz = qScopeGuard([this] {
        for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_wolneTerminy})
            d->EnableControls();
    });
    // A stored text without its declaration is given the usual one; a declaration spelt another
    // way (encoding="UTF-8") is one too, and a second one in front would make the text unreadable.
    QString tekst = xml;
    if (!tekst.contains(QLatin1String(R"(<?xml version="1.0" encoding="utf-8"?>)")) &&
        !tekst.contains(QLatin1String(R"(<?xml version="1.0" encoding="windows-1250"?>)")) &&
        !tekst.trimmed().startsWith(QLatin1String("<?xml")))
        tekst.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
    XmlDocument& dokument = FdmKomunikacjaNFZ->XMLDoc;
    dokument = XmlDocument::ParseText(tekst);
    const TXMLKomunikatKolejki_6_1_7 korzen = GetKomunikatKolejki_6_1_7(dokument);

    const auto jednostka = [this](KvnDataSet& d, bool zNazwa) {
        const TJednostka& j = JednostkaNFZ(Tekst(d, "KOD_ODDZ_NFZ"));
        PoleZbioru(d, "SYMBOL").SetAsString(j.Symbol);
        PoleZbioru(d, "NRJEDNOSTKI").SetAsString(j.NrJednostki);
        if (zNazwa)
            PoleZbioru(d, "NAZWA").SetAsString(j.Nazwa);
    };
    // The list's own columns, shared by its statistics and its persons.
    const auto lista = [](KvnDataSet& d, const TXMLListaoczek_6_1_7& l) {
        PoleZbioru(d, "NRJEDNOSTKI").SetAsString(l.Get_Kodres7());
        PoleZbioru(d, "KOD_ODDZ_NFZ").SetAsString(IdentyfikatorZRaportu(l.Node()));
        PoleZbioru(d, "DATA_OCENY").SetAsDateTime(DataZTekstu(l.Get_Dataoceny()));
        PoleZbioru(d, "WERSJA").SetAsInteger(int(l.Get_Wersja()));
        if (l.Has("kod-proc"))
            PoleZbioru(d, "KODPROCEDURY").SetAsString(l.Get_Kodproc());
    };

    for (const XmlNode& c : korzen.Node().ChildElements()) {
        if (c.LocalName() == u"spraw-l-oczek") {
            const auto sprawozdanie = Jako<TXMLSprawloczek_6_1_7>(korzen, c);
            for (const XmlNode& ln : c.ChildElements()) {
                if (ln.LocalName() != u"lista-oczek")
                    continue;
                const auto l = Jako<TXMLListaoczek_6_1_7>(sprawozdanie, ln);
                if (const XmlBoundNode s = l.Find("stat-listy-oczek"); !s.IsNull()) {
                    const TXMLStatlistyoczek_6_1_7 stat(s);
                    for (int i = 0; i < stat.Count(); ++i) {
                        const TXMLPodzbiorocz_6_1_7 p = stat.Get_Podzbiorocz(i);
                        m_kolejki->Append();
                        lista(*m_kolejki, l);
                        PoleZbioru(*m_kolejki, "KATEGORIA").SetAsString(p.Get_Kodkateg());
                        PoleZbioru(*m_kolejki, "ILOSC_OSOB_CALK").SetAsInteger(int(p.Get_Lboczekuj()));
                        PoleZbioru(*m_kolejki, "CZAS_OCZEK_RZECZ").SetAsInteger(int(p.Get_Rzeczczasoczek()));
                        PoleZbioru(*m_kolejki, "IL_OS_SKRESLONO_MC")
                            .SetAsInteger(int(p.Get_Lbskreslonychmsc()));
                        PoleZbioru(*m_kolejki, "IL_OS_WYKONANO_MC")
                            .SetAsInteger(int(p.Get_Lbskreslonychmscwyks()));
                        PoleZbioru(*m_kolejki, "OBSLUZENI").SetAsInteger(int(p.Get_Lbskreslonychpolwyks()));
                        jednostka(*m_kolejki, false);
                        PoleZbioru(*m_kolejki, "OPISPOTWIERDZENIA").SetAsString(kNiepotwierdzona);
                        m_kolejki->Post();
                    }
                }
                if (const XmlBoundNode o = l.Find("lista-osob"); !o.IsNull()) {
                    const TXMLListaosob_6_1_7 osoby(o);
                    for (int i = 0; i < osoby.Count(); ++i) {
                        const TXMLOczekujacy_6_1_7 os = osoby.Get_Oczekujacy(i);
                        KvnDataSet& w = *m_wykazOsob;
                        w.Append();
                        lista(w, l);
                        const TXMLIdentpacj_6_1_7 id = os.Get_Identpacj();
                        const QString rodzaj = id.Has("typ-osoby") ? id.Get_Typosoby() : QStringLiteral("P");
                        QString pesel, typ, dowod;
                        const QString typId = id.Get_Typid();
                        if (typId == u"P")
                            pesel = id.Get_Idosoby();
                        else if (typId == u"T" || typId == u"D" || typId == u"R") {
                            dowod = id.Get_Idosoby();
                            typ = typId == u"T"   ? QStringLiteral("2")
                                  : typId == u"D" ? QStringLiteral("1")
                                                  : QStringLiteral("3");
                        }
                        const bool pacjent = rodzaj == u"P";
                        UstawLubWyczysc(w, pacjent ? "PESEL" : "OPIEKUNPESEL", pesel);
                        UstawLubWyczysc(w, pacjent ? "TYPDOWODU" : "OPIEKUNTYPDOWODU", typ);
                        UstawLubWyczysc(w, pacjent ? "DOWOD" : "OPIEKUNDOWOD", dowod);
                        const TXMLDaneosob_6_1_7 dane = os.Get_Daneosob();
                        PoleZbioru(w, "IMIE").SetAsString(dane.Get_Imie());
                        if (dane.Has("imie2"))
                            PoleZbioru(w, "DRUGIEIMIE").SetAsString(dane.Get_Imie2());
                        PoleZbioru(w, "NAZWISKO").SetAsString(dane.Get_Nazwisko());
                        for (const XmlNode& x : os.Node().ChildElements()) {
                            if (x.LocalName() == u"adres") {
                                const auto a = Jako<TXMLAdres_6_1_7>(os, x);
                                PoleZbioru(w, "KODPOCZTOWY").SetAsString(a.Get_Kodpocztowy());
                                PoleZbioru(w, "PANSTWO").SetAsString(a.Get_Panstwo());
                                PoleZbioru(w, "MIEJSCOWOSC").SetAsString(a.Get_Miejscowosc());
                                PoleZbioru(w, "ULICA").SetAsString(a.Get_Ulica());
                                PoleZbioru(w, "NRDOMU").SetAsString(a.Get_Nrdomu());
                                PoleZbioru(w, "NRLOKALU").SetAsString(a.Get_Nrlok());
                            } else if (x.LocalName() == u"kontakt") {
                                PoleZbioru(w, "TELEFON")
                                    .SetAsString(Jako<TXMLKontakt_6_1_7>(os, x).Get_Nrtel());
                            }
                        }
                        const TXMLLista_6_1_7 wpis = os.Get_Lista();
                        PoleZbioru(w, "KATEGORIA").SetAsString(wpis.Get_Kategoria());
                        for (const XmlNode& y : wpis.Node().ChildElements()) {
                            if (y.LocalName() == u"lista-w") {
                                const TXMLListaw_6_1_7 lw = wpis.Get_Listaw();
                                PoleZbioru(w, "NUMERLISTY").SetAsInteger(int(lw.Get_Nrnaliscie()));
                                PoleZbioru(w, "ROZPOZNANIE").SetAsString(lw.Get_Rozpoznanie());
                                const TXMLTermin_6_1_7 t = lw.Get_Termin();
                                PoleZbioru(w, "DATAWPISU").SetAsDateTime(DataZTekstu(t.Get_Momzapisu()));
                                PoleZbioru(w, "OPERATOR").SetAsString(t.Get_Operator());
                                PoleZbioru(w, "DATAPLAN").SetAsDateTime(DataZTekstu(t.Get_Dataplan()));
                                PoleZbioru(w, "DOKLADNOSCPLANU").SetAsString(t.Get_Dokladplan());
                                PoleZbioru(w, "PRZYCZYNAZMIANY").SetAsString(t.Get_Przyczzmiany());
                                if (lw.Has("skreslenie")) {
                                    const TXMLSkreslenie_6_1_7 s = lw.Get_Skreslenie();
                                    PoleZbioru(w, "DATASKRESLENIA")
                                        .SetAsDateTime(DataZTekstu(s.Get_Dataskresl()));
                                    PoleZbioru(w, "KODSKRESLENIA").SetAsString(s.Get_Kodskresl());
                                }
                            } else {
                                const TXMLListao_6_1_7 lo = wpis.Get_Listao();
                                PoleZbioru(w, "DATAWPISU")
                                    .SetAsDateTime(DataZTekstu(lo.Get_Termin().Get_Data()));
                                if (lo.Has("skreslenie")) {
                                    const TXMLSkreslenie_6_1_7 s = lo.Get_Skreslenie();
                                    PoleZbioru(w, "DATASKRESLENIA")
                                        .SetAsDateTime(DataZTekstu(s.Get_Dataskresl()));
                                    PoleZbioru(w, "KODSKRESLENIA").SetAsString(s.Get_Kodskresl());
                                }
                            }
                        }
                        w.Post();
                    }
                }
            }
        } else if (c.LocalName() == u"spraw-l-termin") {
            const auto terminy = Jako<TXMLSprawltermin_6_1_7>(korzen, c);
            for (const XmlNode& tn : c.ChildElements()) {
                if (tn.LocalName() != u"lista-oczek-pierw-wolny-termin")
                    continue;
                const auto t = Jako<TXMLListaoczekpierwwolnytermin_6_1_7>(terminy, tn);
                const TXMLListatermin_6_1_7 lt = t.Get_Listatermin();
                for (int i = 0; i < lt.Count(); ++i) {
                    const TXMLPodzbiorkat_6_1_7 k = lt.Get_Podzbiorkat(i);
                    KvnDataSet& w = *m_wolneTerminy;
                    w.Append();
                    PoleZbioru(w, "NRJEDNOSTKI").SetAsString(t.Get_Kodres7());
                    PoleZbioru(w, "KOD_ODDZ_NFZ").SetAsString(IdentyfikatorZRaportu(t.Node()));
                    PoleZbioru(w, "DATA_OCENY").SetAsDateTime(DataZTekstu(lt.Get_Dataprzygotowania()));
                    PoleZbioru(w, "WERSJA").SetAsInteger(int(t.Get_Wersja()));
                    if (t.Has("kod-proc"))
                        PoleZbioru(w, "KODPROCEDURY").SetAsString(t.Get_Kodproc());
                    PoleZbioru(w, "KATEGORIA").SetAsString(k.Get_Kodkateg());
                    PoleZbioru(w, "TERMIN").SetAsDateTime(DataZTekstu(k.Get_Termin()));
                    jednostka(w, true);
                    PoleZbioru(w, "OPISPOTWIERDZENIA").SetAsString(kNiepotwierdzona);
                    w.Post();
                }
            }
        }
    }
}

void TdmKolejkiOczekujacych::ZapiszWerdykt(const QString& AIdentyfikator, const QString& AKodProcedury,
                                           const QString& AWerdykt, bool AKolejki, bool AWolneTerminy) {
    // Every row of the list gets it (each category has one), its identifier read as a number.
    const QString identyfikator = IdentyfikatorPotwierdzenia(AIdentyfikator);
    for (TKvnClientDataSet* d : {AKolejki ? m_kolejki : nullptr, AWolneTerminy ? m_wolneTerminy : nullptr}) {
        if (!d || !d->Active())
            continue;
        d->DisableControls();
        const auto wlacz = qScopeGuard([d] { d->EnableControls(); });
        for (d->First(); !d->Eof(); d->Next()) {
            if (Tekst(*d, "KOD_ODDZ_NFZ") != identyfikator || Tekst(*d, "KODPROCEDURY") != AKodProcedury)
                continue;
            d->Edit();
            PoleZbioru(*d, "OPISPOTWIERDZENIA").SetAsString(AWerdykt.left(250));
            d->Post();
        }
    }
}

void TdmKolejkiOczekujacych::WerdyktWszystkim(const QString& AWerdykt) {
    for (TKvnClientDataSet* d : {m_kolejki, m_wolneTerminy}) {
        if (!d->Active())
            continue;
        for (d->First(); !d->Eof(); d->Next()) {
            d->Edit();
            PoleZbioru(*d, "OPISPOTWIERDZENIA").SetAsString(AWerdykt.left(250));
            d->Post();
        }
    }
}

void TdmKolejkiOczekujacych::PotwierdzenieOtworz(const QString& xml) {
    using namespace lxz_6_1_7;
    XmlDocument& dokument = FdmKomunikacjaNFZ->XMLDocZestaw;
    dokument = XmlDocument::ParseText(xml);
    const TXMLKomunikatPotwKolejki_6_1_7 korzen = GetKomunikatPotwKolejki_6_1_7(dokument);
    for (const XmlNode& c : korzen.Node().ChildElements()) {
        const QString nazwa = c.LocalName();
        const bool listy = nazwa == u"potw-danych-spraw-l-oczek";
        if (listy || nazwa == u"potw-danych-spraw-l-termin") {
            for (const XmlNode& i : c.ChildElements())
                ZapiszWerdykt(Atrybut(i, kIdTech), KodProcedury(i), WerdyktListy(i), listy, true);
        } else if (nazwa == u"potw-danych") {
            // Not of this version: read as the elements stand.
            for (const XmlNode& i : c.ChildElements()) {
                const std::vector<XmlNode> dzieci = i.ChildElements();
                const QString werdykt =
                    dzieci.empty() ? kPoprawna : dzieci.front().Attribute(QStringLiteral("opis"));
                ZapiszWerdykt(Atrybut(i, kIdTech), KodProcedury(i), werdykt, true, true);
            }
        } else if (nazwa == u"problem") {
            WerdyktWszystkim(c.Attribute(QStringLiteral("opis")));
        }
    }
}

void TdmKolejkiOczekujacych::Potwierdzenie_7_1_7Otworz(const QString& xml) {
    using namespace lxz_7_1_7;
    XmlDocument& dokument = FdmKomunikacjaNFZ->XMLDocZestaw;
    dokument = XmlDocument::ParseText(xml);
    const TXMLPotwKolejek_7_1_7 korzen = GetPotwKolejek_7_1_7(dokument);
    for (const XmlNode& c : korzen.Node().ChildElements()) {
        if (c.LocalName() == u"potw-danych") {
            for (const XmlNode& i : c.ChildElements())
                if (i.LocalName() == u"potw-lista")
                    ZapiszWerdykt(Atrybut(i, kIdTech), KodProcedury(i), WerdyktListy(i), true, true);
        } else if (c.LocalName() == u"problem") {
            WerdyktWszystkim(c.Attribute(QStringLiteral("opis")));
        }
    }
}

void TdmKolejkiOczekujacych::PokazKomunikat(const QString& ARaport, const QString& APotwierdzenie) {
    FWCzasieOdczytu = true;
    const auto koniec = qScopeGuard([this] { FWCzasieOdczytu = false; });
    KolejkiOtworzZXML(ARaport);
    if (APotwierdzenie.trimmed().isEmpty())
        return;
    // The version decides the reader: "7.1.7" and "7" are 7; none is the older one.
    XmlDocument dokument = XmlDocument::ParseText(APotwierdzenie);
    static const QRegularExpression cyfry(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = cyfry.match(dokument.Root().Attribute(QStringLiteral("wersja")));
    if (m.hasMatch() && m.captured(1).toInt() >= 7)
        Potwierdzenie_7_1_7Otworz(APotwierdzenie);
    else
        PotwierdzenieOtworz(APotwierdzenie);
}

namespace {

QString Kolumna(const TKvnSqlQuery& q, const char* nazwa) {
    const TKvnRecordField f = q.FieldByName(QString::fromLatin1(nazwa));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

int LiczbaKolumny(const TKvnSqlQuery& q, const char* nazwa) {
    const TKvnRecordField f = q.FieldByName(QString::fromLatin1(nazwa));
    return f.IsNull() ? 0 : f.AsInteger();
}

QDateTime DataKolumny(const TKvnSqlQuery& q, const char* nazwa) {
    const TKvnRecordField f = q.FieldByName(QString::fromLatin1(nazwa));
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

// The default interval between two entries of one person on one list, in days.
int DomyslnyOdstep() {
    bool ok = false;
    const int odstep =
        PodmiotVariables(0)
            .ReadAsString(QStringLiteral("Firma"), QStringLiteral("MinimalnyOdstepKolejki"), QString())
            .trimmed()
            .toInt(&ok);
    return ok ? odstep : 7;
}

// A diagnosis as the report carries it: a full code of five characters, else its category.
QString Rozpoznanie(const QString& kod) {
    const QString k = kod.trimmed();
    if (k.size() == 5)
        return k;
    return k.size() >= 2 ? k.left(3) : QString();
}

const QStringList kKodyBezUstawienia = {
    QStringLiteral("00000"), QStringLiteral("50009"), QStringLiteral("50010"), QStringLiteral("50011"),
    QStringLiteral("50012"), QStringLiteral("50013"), QStringLiteral("50014"), QStringLiteral("60002"),
    QStringLiteral("60003"), QStringLiteral("60004"), QStringLiteral("60005")};

// The columns the persons list reads of an entry, its unit, procedure, patient and creator.
QStringList KolumnyWykazuOsob() {
    return {
        QStringLiteral("SELECT Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.NR_KOLEJKI, Z.CHOROBA, Z.PRZYPADEK, Z.STAN, "
                       "Z.PACJENT,"),
        QStringLiteral("  Z.PRZENIESIENIE, Z.ONKOLOGIA_KARTA, Z.ONKOLOGIA_ETAP, Z.ZMIANA_TERMINU_KOD, "
                       "Z.ZMIANA_TERMINU_OPIS, Z.PRZYCZ_ZT,"),
        QStringLiteral("  Z.PRZYCZYNA_REZYGNACJI, Z.PRZYCZYNA_REZYGNACJI_INNA, Z.PRZYCZYNA_REZYGNACJI_OPIS, "
                       "Z.OPEROWANA_STRONA, Z.PRZYWROCENIE,"),
        QStringLiteral(
            "  ZK.KLUCZ AS ZAKLAD, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
            "ZK.MINODSTEPKOLEJKI,"),
        QStringLiteral("  PR.KLUCZ AS PROCEDURA, PR.KODBADANIANFZ,"),
        QStringLiteral(
            "  PC.PESEL, PC.IMIE, PC.DRUGIEIMIE, PC.NAZWISKO, PC.ADRKODPOCZTOWY, PC.ADRMIEJSCOWOSC, "
            "PC.ADRKODTERYT, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL, PC.TYPDOWODU, PC.DOWOD, "
            "PC.UBEZPIECZYCIEL,"),
        QStringLiteral("  TRIM(O.NAZWISKO) || ' ' || TRIM(O.IMIE) AS OPERATOR"),
    };
}

} // namespace

void TdmKolejkiOczekujacych::DodajWykazOsob(TKvnSqlQuery& AQuery, TKvnSqlQuery& APomocnicze,
                                            QStatusBar* AStatusBar, const QDate& ALimit) {
    const int odstep = DomyslnyOdstep();
    int zaklad = 0, pacjent = 0, procedura = 0;
    QString kategoria;
    QDate planowana;
    bool pierwszy = true;
    int licznik = 0;
    KvnDataSet& w = *m_wykazOsob;
    const QDateTime limit(ALimit, QTime(0, 0));
    for (; !AQuery.Eof(); AQuery.Next()) {
        QString stan = Kolumna(AQuery, "STAN");
        const QDateTime wykonano = DataKolumny(AQuery, "WYK_DATA");
        if (stan != u"D" && wykonano.isValid() && wykonano >= limit)
            stan = QStringLiteral("D");
        const int jednostka = LiczbaKolumny(AQuery, "ZAKLAD");
        const int osoba = LiczbaKolumny(AQuery, "PACJENT");
        const int proc = LiczbaKolumny(AQuery, "PROCEDURA");
        const QString kat = Kolumna(AQuery, "PRZYPADEK");
        const QDate naKiedy = DataKolumny(AQuery, "NA_KIEDY").date();
        const int minimum = LiczbaKolumny(AQuery, "MINODSTEPKOLEJKI") > 0
                                ? LiczbaKolumny(AQuery, "MINODSTEPKOLEJKI")
                                : odstep;
        if (!pierwszy && jednostka == zaklad && osoba == pacjent && kat == kategoria && proc == procedura &&
            planowana.isValid() && naKiedy.isValid() && planowana.daysTo(naKiedy) <= minimum - 1) {
            PokazPostep(licznik, AStatusBar);
            continue;
        }
        pierwszy = false;
        zaklad = jednostka;
        pacjent = osoba;
        kategoria = kat;
        procedura = proc;
        planowana = naKiedy;

        w.Append();
        const auto ustaw = [&w](const char* pole, const QVariant& v) { UstawLubWyczysc(w, pole, v); };
        ustaw("ZAKLAD", jednostka);
        ustaw("SYMBOL", Kolumna(AQuery, "SYMBOL"));
        ustaw("NAZWA", Kolumna(AQuery, "NAZWA"));
        ustaw("NRJEDNOSTKI", Kolumna(AQuery, "NRJEDNOSTKI"));
        ustaw("KOD_ODDZ_NFZ", Kolumna(AQuery, "KOD_ODDZ_NFZ"));
        ustaw("DATA_OCENY", QDateTime(ALimit.addDays(-1), QTime(0, 0)));
        ustaw("WERSJA", 1);
        const QString rodzaj = Kolumna(AQuery, "KOLEJKI_OCZ");
        ustaw("RODZAJWYKAZU", rodzaj == u"B" || rodzaj == u"W" ? QStringLiteral("W") : QStringLiteral("O"));
        if (proc > 0) {
            ustaw("PROCEDURA", proc);
            ustaw("KodBadaniaNFZ", Kolumna(AQuery, "KODBADANIANFZ"));
        }
        ustaw("onkologia_karta", Kolumna(AQuery, "ONKOLOGIA_KARTA"));
        ustaw("onkologia_etap", Kolumna(AQuery, "ONKOLOGIA_ETAP"));
        if (const int opiekun = LiczbaKolumny(AQuery, "UBEZPIECZYCIEL"); opiekun >= 1) {
            TdmDataBase::GlobalRequired().QuickExecSQL(
                APomocnicze,
                {QStringLiteral("SELECT PESEL, TYPDOWODU, DOWOD FROM Pacjenci WHERE KLUCZ = :k")}, {opiekun});
            if (!APomocnicze.Eof()) {
                const QString pesel = Kolumna(APomocnicze, "PESEL");
                ustaw("OPIEKUNTYPDOWODU", Kolumna(APomocnicze, "TYPDOWODU"));
                ustaw("OPIEKUNDOWOD", Kolumna(APomocnicze, "DOWOD"));
                ustaw("OPIEKUNPESEL", SumaKontrolnaPesel(pesel, true) ? pesel : QString());
            }
        }
        ustaw("TYPDOWODU", Kolumna(AQuery, "TYPDOWODU"));
        ustaw("DOWOD", Kolumna(AQuery, "DOWOD"));
        const QString pesel = Kolumna(AQuery, "PESEL");
        ustaw("PESEL", SumaKontrolnaPesel(pesel, true) ? pesel : QString());
        ustaw("IMIE", Kolumna(AQuery, "IMIE"));
        ustaw("DRUGIEIMIE", Kolumna(AQuery, "DRUGIEIMIE"));
        ustaw("NAZWISKO", Kolumna(AQuery, "NAZWISKO"));
        ustaw("KODPOCZTOWY", Kolumna(AQuery, "ADRKODPOCZTOWY"));
        ustaw("MIEJSCOWOSC", Kolumna(AQuery, "ADRMIEJSCOWOSC"));
        ustaw("ULICA", Kolumna(AQuery, "ADRULICA"));
        ustaw("NRDOMU", Kolumna(AQuery, "ADRDOM"));
        ustaw("NRLOKALU", Kolumna(AQuery, "ADRLOKAL"));
        ustaw("KodTeryt", Kolumna(AQuery, "ADRKODTERYT"));
        ustaw("PANSTWO", QStringLiteral("Polska"));
        ustaw("KATEGORIA", kat);
        ustaw("NUMERLISTY", LiczbaKolumny(AQuery, "NR_KOLEJKI"));
        ustaw("ROZPOZNANIE", Rozpoznanie(Kolumna(AQuery, "CHOROBA")));
        ustaw("OperowanaStrona", Kolumna(AQuery, "OPEROWANA_STRONA"));
        ustaw("Przywrocenie", Kolumna(AQuery, "PRZYWROCENIE"));
        ustaw("OPERATOR", Kolumna(AQuery, "OPERATOR"));
        ustaw("DATAWPISU", DataKolumny(AQuery, "DATA"));
        ustaw("DOKLADNOSCPLANU", QStringLiteral("D"));
        ustaw("DATAPLAN", DataKolumny(AQuery, "NA_KIEDY"));
        ustaw("przeniesienie", LiczbaKolumny(AQuery, "PRZENIESIENIE"));
        if (stan != u"D") {
            ustaw("DATASKRESLENIA", wykonano);
            QString kod = stan == u"W" ? QStringLiteral("1") : Kolumna(AQuery, "PRZYCZYNA_REZYGNACJI");
            if (kod.isEmpty())
                kod = stan == u"R" ? QStringLiteral("2") : stan == u"T" ? QStringLiteral("5") : QString();
            ustaw("KODSKRESLENIA", kod);
            ustaw("PrzyczynaRezygnacjiInna", Kolumna(AQuery, "PRZYCZYNA_REZYGNACJI_INNA"));
            ustaw("PrzyczynaRezygnacjiOpis", Kolumna(AQuery, "PRZYCZYNA_REZYGNACJI_OPIS"));
            ustaw("ZmianaTerminuKod", Kolumna(AQuery, "ZMIANA_TERMINU_KOD"));
            ustaw("ZmianaTerminuOpis", Kolumna(AQuery, "ZMIANA_TERMINU_OPIS"));
            ustaw("PRZYCZYNAZMIANY", Kolumna(AQuery, "PRZYCZ_ZT"));
        }
        if (!PoDniuZero(PoleZbioru(w, "DATA_OCENY")) && vDataPrzygotowania.isValid())
            ustaw("DATA_OCENY", QDateTime(vDataPrzygotowania, QTime(0, 0)));
        w.Post();
        PokazPostep(licznik, AStatusBar);
    }
}

void TdmKolejkiOczekujacych::KolejkiDILOOtworz(TKvnOpenDataObject& AOpenDataObject, int AZaklad,
                                               QStatusBar* AStatusBar, int /*ARodzajWysylki*/,
                                               const QString& /*ARodzajePracy*/, bool ABezDilo) {
    OpenDataObject = &AOpenDataObject;
    m_kolejki->SetLogChanges(false);
    m_wykazOsob->SetLogChanges(false);
    vDataPrzygotowania = Data(AOpenDataObject, "DataPrzygotowania").date();
    const int rok = Liczba(AOpenDataObject, "Rok");
    const int miesiac = Liczba(AOpenDataObject, "Miesiac");
    const QDateTime limit(PeriodLastDay(rok, miesiac), QTime(0, 0));
    bool ok = false;
    const int instalacja = Tekst(AOpenDataObject, "InstalacjaNFZ").trimmed().toInt(&ok);
    PrzygotujZbiory({m_wolneTerminy, m_wykazOsob}, AStatusBar);
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    auto q = baza.NewQuery();
    auto pomocnicze = baza.NewQuery();
    for (TKvnClientDataSet* d : {m_wolneTerminy, m_wykazOsob})
        d->DisableControls();
    const auto koniec = qScopeGuard([this] {
        for (TKvnClientDataSet* d : {m_wolneTerminy, m_wykazOsob}) {
            d->First();
            d->EnableControls();
        }
    });
    // The NFZ codes of the listed procedures, each bound.
    QStringList kody;
    for (const QString& k :
         PodmiotVariables(0)
             .ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("ProceduryDoKolejek"), QString())
             .split(u';', Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            kody << k.trimmed();
    if (kody.isEmpty())
        kody = kKodyBezUstawienia;
    QVariantList params;
    for (const QString& k : kody)
        params << k;
    QStringList znaki;
    for (int i = 0; i < kody.size(); ++i)
        znaki << QStringLiteral("?");
    // A card: none is an empty or missing one.
    const QString karta = ABezDilo ? QStringLiteral(" AND COALESCE(Z.ONKOLOGIA_KARTA, '') = '' ")
                                   : QStringLiteral(" OR COALESCE(Z.ONKOLOGIA_KARTA, '') <> '' ");
    QStringList warunki = {
        QStringLiteral("ZK.KOLEJKI_OCZ IN ('T', 'W', 'O', 'B', 'P', 'R')"),
        QStringLiteral("(Z.ANULOWANO IS NULL OR Z.ANULOWANO IN ('N', ''))"),
        QStringLiteral("Z.W_KOLEJCE IN ('K', 'T', 'S')"),
        QStringLiteral("(Z.TYP IN ('B', 'L', 'G', 'A') OR (Z.TYP = 'C' AND Z.PODTYP <> 1))"),
        QStringLiteral("Z.DATA < ?"),
    };
    params << limit;
    if (ok && instalacja > 0) {
        warunki << QStringLiteral(
            "(ZK.INSTALACJA_NFZ = ? OR ZK.INSTALACJA_NFZ = 0 OR ZK.INSTALACJA_NFZ IS NULL)");
        params << instalacja;
    }
    if (AZaklad <= 0) {
        warunki << QStringLiteral("(Z.PROCEDURA > 0") + karta + u')';
    } else {
        warunki << QStringLiteral("ZK.KLUCZ = ?");
        params << AZaklad;
        warunki
            << QStringLiteral(
                   "(NOT EXISTS (SELECT 1 FROM Zlecenia Z1 WHERE Z1.PACJENT = Z.PACJENT AND Z1.WYK_ZAKLAD = "
                   "Z.WYK_ZAKLAD AND Z1.DATA < Z.DATA) OR DATEDIFF(DAY FROM (SELECT MAX(Z2.WYK_DATA) FROM "
                   "Zlecenia Z2 WHERE Z2.PACJENT = Z.PACJENT AND Z2.WYK_ZAKLAD = Z.WYK_ZAKLAD AND Z2.DATA < "
                   "Z.DATA AND Z2.STAN = 'W') TO Z.DATA) > 720") +
                   karta + u')';
    }
    warunki << QStringLiteral(
        "((Z.STAN = 'W' AND Z.WYK_DATA >= ?) OR (Z.STAN IN ('D', 'T', 'R') AND Z.NA_KIEDY >= ? "
        "AND (Z.WYK_DATA IS NULL OR Z.WYK_DATA >= ?)))");
    params << limit << limit << limit;
    q->SQL = KolumnyWykazuOsob();
    q->SQL << QStringList{
        QStringLiteral("FROM Zlecenia Z"),
        QStringLiteral(
            "  JOIN Zaklady ZK ON ZK.KLUCZ = CASE WHEN Z.TYP = 'C' THEN Z.ZLC_ZAKLAD ELSE Z.WYK_ZAKLAD END"),
        QStringLiteral("  JOIN Osoby O ON O.KLUCZ = Z.UTWORZYL"),
        QStringLiteral("  JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT"),
        QStringLiteral("  LEFT JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND PR.KODBADANIANFZ IN (%1)")
            .arg(znaki.join(QStringLiteral(", "))),
        KlauzulaWhere(warunki),
        QStringLiteral(
            "ORDER BY Z.WYK_ZAKLAD, Z.PACJENT, Z.PRZENIESIENIE, Z.NA_KIEDY, Z.PRZYPADEK, Z.PROCEDURA"),
    };
    q->Params = params;
    q->Open();
    DodajWykazOsob(*q, *pomocnicze, AStatusBar, limit.date());
    if (AStatusBar)
        AStatusBar->clearMessage();
}

namespace {

// An entry counted on a unit's list: queued for the report, not cancelled, of a counted type.
const QString kLiczone = QStringLiteral(
    "Z.W_KOLEJCE = 'T' AND (Z.ANULOWANO IS NULL OR Z.ANULOWANO IN ('N', '')) AND (Z.TYP IN ('B', 'L', 'G', "
    "'A') OR (Z.TYP = 'C' AND Z.PODTYP <> 1))");
const QString kJednostkaWpisu = QStringLiteral(
    "JOIN Zaklady ZK ON ZK.KLUCZ = CASE WHEN Z.TYP = 'C' THEN Z.ZLC_ZAKLAD ELSE Z.WYK_ZAKLAD END");
// A procedure with its own list on the report.
const QString kProceduraListy =
    QStringLiteral("PR.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND COALESCE(TRIM(PR.KODBADANIANFZ), '') <> ''");
const QString kTozsamosc =
    QStringLiteral("(COALESCE(TRIM(PC.PESEL), '') <> '' OR (COALESCE(TRIM(PC.TYPDOWODU), '') <> '' AND "
                   "COALESCE(TRIM(PC.DOWOD), '') <> '') OR PC.UBEZPIECZYCIEL > 0)");
// The entries of one unit, in a form the indexes of the executing and the ordering unit serve.
const QString kWpisyJednostki =
    QStringLiteral("((Z.WYK_ZAKLAD = ? AND Z.TYP <> 'C') OR (Z.ZLC_ZAKLAD = ? AND Z.TYP = 'C'))");
// The patient of one unit's entry. The engine, left to choose, reads every patient and each one's
// entries by the patient's index (every entry of the database for each unit's statement, minutes
// for a month of 300 lists); joined through an expression, the entries are read by the unit's
// indexes first and each patient by its key.
const QString kPacjentWpisu = QStringLiteral("  JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT + 0");
const QString kAktywna = QStringLiteral("(ZK.AKTYWNY = 'T' OR ZK.AKTYWNY IS NULL)");
const QString kKolumnyJednostki = QStringLiteral(
    "ZK.KLUCZ AS ZAKLAD, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
    "ZK.MINODSTEPKOLEJKI, ZK.SWIAD_DLA_DZIECI");

// Waiting days of one served entry: from the day of entry to the day done, at least one.
int DniOczekiwania(const QDateTime& wpis, const QDateTime& wykonanie) {
    const qint64 dni = wpis.date().daysTo(wykonanie.date());
    return dni == 0 ? 1 : int(dni);
}

// The mean waiting time, halves going to the even neighbour.
int Srednia(qint64 dni, int obsluzeni) {
    return obsluzeni > 0 ? int(std::nearbyint(double(dni) / obsluzeni)) : 0;
}

QString KluczListy(int zaklad, int procedura, const QString& kategoria) {
    return QString::number(zaklad) + u'/' + QString::number(procedura) + u'/' + kategoria;
}

} // namespace

namespace {

TdmKolejkiOczekujacych::TZrodlo ZrodloZWiersza(const TKvnSqlQuery& q) {
    TdmKolejkiOczekujacych::TZrodlo z;
    z.Zaklad = LiczbaKolumny(q, "ZAKLAD");
    z.Symbol = Kolumna(q, "SYMBOL");
    z.Nazwa = Kolumna(q, "NAZWA");
    z.NrJednostki = Kolumna(q, "NRJEDNOSTKI");
    z.KodNFZ = Kolumna(q, "KOD_ODDZ_NFZ");
    z.KolejkiOcz = Kolumna(q, "KOLEJKI_OCZ");
    z.MinOdstep = LiczbaKolumny(q, "MINODSTEPKOLEJKI");
    z.SwiadDlaDzieci = Kolumna(q, "SWIAD_DLA_DZIECI");
    z.Procedura = LiczbaKolumny(q, "PROCEDURA");
    z.KodBadania = Kolumna(q, "KODBADANIANFZ");
    return z;
}

void UstawJednostke(KvnDataSet& d, const TdmKolejkiOczekujacych::TZrodlo& z) {
    UstawLubWyczysc(d, "ZAKLAD", z.Zaklad);
    UstawLubWyczysc(d, "SYMBOL", z.Symbol);
    UstawLubWyczysc(d, "NAZWA", z.Nazwa);
    UstawLubWyczysc(d, "NRJEDNOSTKI", z.NrJednostki);
    UstawLubWyczysc(d, "KOD_ODDZ_NFZ", z.KodNFZ);
    UstawLubWyczysc(d, "PROCEDURA", z.Procedura);
    UstawLubWyczysc(d, "KodBadaniaNFZ", z.KodBadania);
}

bool NaWierszu(const KvnDataSet& d, int zaklad, int procedura, const char* poleKategorii,
               const QString& kat) {
    return !d.IsEmpty() && PoleZbioru(d, "ZAKLAD").AsInteger() == zaklad &&
           PoleZbioru(d, "PROCEDURA").AsInteger() == procedura && Tekst(d, poleKategorii) == kat;
}

// The current row when it is the list's, else the list's row found; false when there is none.
bool NaLiscie(KvnDataSet& d, int zaklad, int procedura, const char* poleKategorii, const QString& kat) {
    if (NaWierszu(d, zaklad, procedura, poleKategorii, kat))
        return true;
    return d.Locate(QStringLiteral("ZAKLAD;PROCEDURA;") + QString::fromLatin1(poleKategorii),
                    QVariantList{zaklad, procedura, kat});
}

} // namespace

void TdmKolejkiOczekujacych::DodajCzas(const QDateTime& AWpis, const QDateTime& AWykonanie, bool AMiesiac) {
    KvnDataSet& k = *m_kolejki;
    TSumaCzasu& suma = m_czasy[KluczListy(PoleZbioru(k, "ZAKLAD").AsInteger(),
                                          PoleZbioru(k, "PROCEDURA").AsInteger(), Tekst(k, "KATEGORIA"))];
    const int dni = DniOczekiwania(AWpis, AWykonanie);
    ++suma.Obsluzeni;
    suma.Dni += dni;
    PoleZbioru(k, "OBSLUZENI").SetAsInteger(PoleZbioru(k, "OBSLUZENI").AsInteger() + 1);
    if (AMiesiac)
        PoleZbioru(k, "CZAS_RZECZYWISTY_MC")
            .SetAsInteger(PoleZbioru(k, "CZAS_RZECZYWISTY_MC").AsInteger() + dni);
    PoleZbioru(k, "CZAS_OCZEK_RZECZ").SetAsInteger(Srednia(suma.Dni, suma.Obsluzeni));
}

void TdmKolejkiOczekujacych::DodajKolejke(const TZrodlo& AZrodlo, const QString& AKategoria,
                                          TKvnSqlQuery& APomocnicze) {
    KvnDataSet& k = *m_kolejki;
    k.Append();
    UstawJednostke(k, AZrodlo);
    UstawLubWyczysc(k, "MinOdstepKolejki", AZrodlo.MinOdstep);
    UstawLubWyczysc(k, "swiad_dla_dzieci", AZrodlo.SwiadDlaDzieci);
    PoleZbioru(k, "DATA_OCENY").SetAsDateTime(QDateTime(FNastepny.addDays(-1), QTime(0, 0)));
    PoleZbioru(k, "WERSJA").SetAsInteger(1);
    PoleZbioru(k, "KATEGORIA").SetAsString(AKategoria);
    for (const char* f :
         {"OBSLUZENI", "ILOSC_OSOB_CALK", "CZAS_OCZEK_SZAC", "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC",
          "IL_OS_SKRESLONO_MC", "Il_ZmianTerminu", "CZAS_RZECZYWISTY_MC"})
        PoleZbioru(k, f).SetAsInteger(0);
    PoleZbioru(k, "PROGRAMOWO").SetAsBoolean(true);
    m_czasy.remove(KluczListy(AZrodlo.Zaklad, AZrodlo.Procedura, AKategoria));
    // The averaging window: two months before the reported one from 2015 on, five before that.
    const int wstecz = FPierwszy.year() >= 2015 ? 2 : 5;
    for (QDate m = FPierwszy.addMonths(-wstecz); m < FPierwszy; m = m.addMonths(1))
        ObsluzeniWMiesiacu(AZrodlo, AKategoria, m, APomocnicze);
}

void TdmKolejkiOczekujacych::ObsluzeniWMiesiacu(const TZrodlo& AZrodlo, const QString& AKategoria,
                                                const QDate& AMiesiac, TKvnSqlQuery& APomocnicze) {
    QString lista;
    QVariantList params{AZrodlo.Zaklad, AZrodlo.Zaklad, AZrodlo.Zaklad, AKategoria};
    const QString raportowana = QStringLiteral(
        "SELECT 1 FROM Procedury PR WHERE PR.KLUCZ = Z.PROCEDURA AND COALESCE(PR.TYP, '') NOT IN "
        "('L', 'G') AND ");
    if (AZrodlo.Procedura >= 1) {
        lista = QStringLiteral("Z.PROCEDURA = ?");
        params << AZrodlo.Procedura;
    } else if (AZrodlo.KolejkiOcz == u"R") {
        lista = QStringLiteral("EXISTS (") + raportowana +
                QStringLiteral("PR.KOLEJKI_OCZ = 'R' AND COALESCE(TRIM(PR.KODBADANIANFZ), '') <> '')");
    } else {
        lista = QStringLiteral("(Z.PROCEDURA IS NULL OR Z.PROCEDURA = 0 OR NOT EXISTS (") + raportowana +
                kProceduraListy + QStringLiteral("))");
    }
    KolejkiMiesieczneOtworz(AMiesiac.year(), AMiesiac.month());
    const QDateTime od(AMiesiac, QTime(0, 0)), doDnia(AMiesiac.addMonths(1), QTime(0, 0));
    params << doDnia << od << doDnia;
    TdmDataBase::GlobalRequired().QuickExecSQL(
        APomocnicze,
        {QStringLiteral("SELECT DISTINCT Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.PACJENT, Z.PRZYPADEK, "
                        "ZK.MINODSTEPKOLEJKI, PC.PESEL"),
         QStringLiteral("FROM Zlecenia Z ") + kJednostkaWpisu, kPacjentWpisu,
         QStringLiteral("WHERE ZK.KLUCZ = ? AND ") + kWpisyJednostki +
             QStringLiteral(" AND ZK.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND ") + kLiczone +
             QStringLiteral(" AND Z.STAN = 'W' AND Z.PRZYPADEK = ? AND ") + lista +
             QStringLiteral(" AND Z.DATA < ? AND Z.WYK_DATA >= ? AND Z.WYK_DATA < ? AND ") + kTozsamosc,
         QStringLiteral("ORDER BY Z.PACJENT, Z.NA_KIEDY")},
        params);
    const int odstep = AZrodlo.MinOdstep > 0 ? AZrodlo.MinOdstep : FOdstep;
    int pacjent = 0;
    QDate planowana;
    bool pierwszy = true;
    for (; !APomocnicze.Eof(); APomocnicze.Next()) {
        if (!SumaKontrolnaPesel(Kolumna(APomocnicze, "PESEL"), true))
            continue;
        const int osoba = LiczbaKolumny(APomocnicze, "PACJENT");
        const QDate naKiedy = DataKolumny(APomocnicze, "NA_KIEDY").date();
        if (!pierwszy && osoba == pacjent && planowana.isValid() && naKiedy.isValid() &&
            planowana.daysTo(naKiedy) <= odstep - 1)
            continue;
        pierwszy = false;
        pacjent = osoba;
        planowana = naKiedy;
        DodajCzas(DataKolumny(APomocnicze, "DATA"), DataKolumny(APomocnicze, "WYK_DATA"), false);
    }
}

void TdmKolejkiOczekujacych::DodajHarmonogram(const TZrodlo& AZrodlo, const QString& AKategoria) {
    KvnDataSet& h = *m_harmonogram;
    h.Append();
    UstawJednostke(h, AZrodlo);
    PoleZbioru(h, "KATEGORIA_SB").SetAsString(AKategoria);
    for (const char* f : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
        PoleZbioru(h, f).SetAsInteger(0);
    PoleZbioru(h, "DATA_OCENY").SetAsDateTime(QDateTime(FNastepny.addDays(-1), QTime(0, 0)));
}

void TdmKolejkiOczekujacych::DodajWolnyTermin(const TZrodlo& AZrodlo, const QString& AKategoria) {
    KvnDataSet& w = *m_wolneTerminy;
    w.Append();
    UstawJednostke(w, AZrodlo);
    PoleZbioru(w, "DATA_OCENY").SetAsDateTime(QDateTime(vDataPrzygotowania, QTime(0, 0)));
    PoleZbioru(w, "WERSJA").SetAsInteger(1);
    PoleZbioru(w, "KATEGORIA").SetAsString(AKategoria);
    const QDate termin = FPilneZPierwszego && AKategoria == u"2"
                             ? FdmGrafiki->PierwszyDyzur(AZrodlo.Zaklad, vDataPrzygotowania, FRodzajePracy)
                             : FdmGrafiki->PierwszaWolna(AZrodlo.Zaklad, vDataPrzygotowania, FRodzajePracy);
    PoleZbioru(w, "TERMIN")
        .SetAsDateTime(QDateTime(termin.isValid() && termin > kDzienZero.date() ? termin : vDataPrzygotowania,
                                 QTime(0, 0)));
}

void TdmKolejkiOczekujacych::HarmonogramDla(const TZrodlo& AZrodlo, const QString& AKategoria) {
    if (!NaLiscie(*m_harmonogram, AZrodlo.Zaklad, AZrodlo.Procedura, "KATEGORIA_SB", AKategoria))
        DodajHarmonogram(AZrodlo, AKategoria);
    else
        m_harmonogram->Edit();
}

void TdmKolejkiOczekujacych::PoliczZlecenia(TKvnSqlQuery& AQuery, TKvnSqlQuery& APomocnicze,
                                            QStatusBar* AStatusBar) {
    int zaklad = 0, pacjent = 0, procedura = 0, licznik = 0;
    QString kategoria;
    QDate planowana;
    bool pierwszy = true;
    const QDateTime od(FPierwszy, QTime(0, 0)), nastepny(FNastepny, QTime(0, 0));
    KvnDataSet& k = *m_kolejki;
    KvnDataSet& h = *m_harmonogram;
    for (; !AQuery.Eof(); AQuery.Next()) {
        if (!SumaKontrolnaPesel(Kolumna(AQuery, "PESEL"), true))
            continue;
        const TZrodlo z = ZrodloZWiersza(AQuery);
        const int odstep = z.MinOdstep > 0 ? z.MinOdstep : FOdstep;
        QString stan = Kolumna(AQuery, "STAN");
        const QDateTime wykonano = DataKolumny(AQuery, "WYK_DATA");
        if (stan != u"D" && wykonano.isValid() && wykonano >= nastepny)
            stan = QStringLiteral("D");
        const int osoba = LiczbaKolumny(AQuery, "PACJENT");
        const QString kat = Kolumna(AQuery, "PRZYPADEK");
        const QDate naKiedy = DataKolumny(AQuery, "NA_KIEDY").date();
        if (!pierwszy && z.Zaklad == zaklad && osoba == pacjent && kat == kategoria &&
            z.Procedura == procedura && planowana.isValid() && naKiedy.isValid() &&
            planowana.daysTo(naKiedy) <= odstep - 1) {
            PokazPostep(licznik, AStatusBar);
            continue;
        }
        pierwszy = false;
        zaklad = z.Zaklad;
        pacjent = osoba;
        kategoria = kat;
        procedura = z.Procedura;
        planowana = naKiedy;

        if (NaLiscie(k, z.Zaklad, z.Procedura, "KATEGORIA", kat))
            k.Edit();
        else
            DodajKolejke(z, kat, APomocnicze);
        const auto dodaj = [&k](const char* f) {
            PoleZbioru(k, f).SetAsInteger(PoleZbioru(k, f).AsInteger() + 1);
        };
        if (stan == u"R" && wykonano >= od && wykonano < nastepny) {
            dodaj("IL_OS_SKRESLONO_MC");
        } else if (stan == u"D") {
            dodaj("ILOSC_OSOB_CALK");
        } else if (stan == u"W") {
            dodaj("IL_OS_WYKONANO_MC");
            dodaj("IL_OS_SKRESLONO_MC");
            DodajCzas(DataKolumny(AQuery, "DATA"), wykonano, true);
        }
        k.Post();

        HarmonogramDla(z, QStringLiteral("2"));
        const auto dodajH = [&h](const char* f) {
            PoleZbioru(h, f).SetAsInteger(PoleZbioru(h, f).AsInteger() + 1);
        };
        if (stan == u"D") {
            dodajH("LB_WPISANYCH");
        } else if (stan == u"W") {
            dodajH("LB_SKRESLONYCH_WYK");
            dodajH("LB_SKRESLONYCH");
        } else if (stan == u"R") {
            dodajH("LB_SKRESLONYCH");
        }
        h.Post();
        PokazPostep(licznik, AStatusBar);
    }
}

void TdmKolejkiOczekujacych::PoliczPrzyjecia(TKvnSqlQuery& AQuery, QStatusBar* AStatusBar) {
    int licznik = 0;
    KvnDataSet& h = *m_harmonogram;
    for (; !AQuery.Eof(); AQuery.Next()) {
        const TZrodlo z = ZrodloZWiersza(AQuery);
        const QString podstawa = Kolumna(AQuery, "PODSTAWA");
        const QString kat = podstawa == u"D"   ? QStringLiteral("3")
                            : podstawa == u"R" ? QStringLiteral("4")
                            : podstawa == u"N" ? QStringLiteral("5")
                            : podstawa == u"K" ? QStringLiteral("6")
                                               : QStringLiteral("1");
        const int ilosc = LiczbaKolumny(AQuery, "ILOSC");
        HarmonogramDla(z, kat);
        for (const char* f : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
            PoleZbioru(h, f).SetAsInteger(PoleZbioru(h, f).AsInteger() + ilosc);
        h.Post();
        if (z.Procedura != 0)
            for (int c = 1; c <= 6; ++c)
                if (!NaLiscie(h, z.Zaklad, z.Procedura, "KATEGORIA_SB", QString::number(c))) {
                    DodajHarmonogram(z, QString::number(c));
                    h.Post();
                }
        PokazPostep(licznik, AStatusBar);
    }
}

void TdmKolejkiOczekujacych::KolejkiOtworz(TKvnOpenDataObject& AOpenDataObject, QStatusBar* AStatusBar,
                                           int ARodzajWysylki, const QString& ARodzajePracy) {
    OpenDataObject = &AOpenDataObject;
    m_kolejki->SetLogChanges(false);
    m_wykazOsob->SetLogChanges(false);
    const int rok = Liczba(AOpenDataObject, "Rok");
    const int miesiac = Liczba(AOpenDataObject, "Miesiac");
    vDataPrzygotowania = Data(AOpenDataObject, "DataPrzygotowania").date();
    bool ok = false;
    FInstalacja = Tekst(AOpenDataObject, "InstalacjaNFZ").trimmed().toInt(&ok);
    if (!ok)
        FInstalacja = 0;
    FPilneZPierwszego = Logiczne(AOpenDataObject, "PilneZPierwszegoTerminu");
    FRodzajWysylki = ARodzajWysylki;
    FRodzajePracy = ARodzajePracy;
    FPierwszy = PeriodFirstDay(rok, miesiac);
    FNastepny = PeriodLastDay(rok, miesiac).addDays(1);
    FOdstep = DomyslnyOdstep();
    m_czasy.clear();

    PrzygotujZbiory({m_kolejki, m_wykazOsob, m_harmonogram, m_wolneTerminy}, AStatusBar);
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    auto q = baza.NewQuery();
    auto pomocnicze = baza.NewQuery();
    QStringList jednostki;
    for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob})
        d->DisableControls();
    bool udane = false;
    const auto koniec = qScopeGuard([&] {
        q->Close();
        pomocnicze->Close();
        // A row refused by its checks is dropped: what was posted until then stays.
        for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob, m_harmonogram, m_wolneTerminy})
            if (Edytowany(*d))
                d->Cancel();
        for (TKvnClientDataSet* d : {m_kolejki, m_wykazOsob}) {
            d->First();
            d->EnableControls();
        }
        if (udane && AStatusBar)
            AStatusBar->clearMessage();
    });
    const QDateTime od(FPierwszy, QTime(0, 0)), nastepny(FNastepny, QTime(0, 0));
    QString instalacja;
    QVariantList paramInstalacji;
    if (FInstalacja > 0) {
        instalacja = QStringLiteral(
            " AND (ZK.INSTALACJA_NFZ = ? OR ZK.INSTALACJA_NFZ = 0 OR ZK.INSTALACJA_NFZ IS NULL)");
        paramInstalacji << FInstalacja;
    }

    if (AStatusBar)
        AStatusBar->showMessage(
            ARodzajWysylki == 0
                ? QStringLiteral("Czas oczekiwania z poprzednich miesięcy i wolne terminy ...")
            : ARodzajWysylki == 1 ? QStringLiteral("Czas oczekiwania z poprzednich miesięcy ...")
                                  : QStringLiteral("Wolne terminy ..."));
    const auto listy = [&](const QStringList& sql) {
        baza.QuickExecSQL(*q, sql, paramInstalacji);
        for (; !q->Eof(); q->Next()) {
            const TZrodlo z = ZrodloZWiersza(*q);
            if (ARodzajWysylki <= 1) {
                for (const QString& kat : {QStringLiteral("1"), QStringLiteral("2")}) {
                    DodajKolejke(z, kat, *pomocnicze);
                    m_kolejki->Post();
                }
                for (int c = 1; c <= 6; ++c) {
                    DodajHarmonogram(z, QString::number(c));
                    m_harmonogram->Post();
                }
            }
            if (ARodzajWysylki == 0 || ARodzajWysylki == 2)
                for (const QString& kat : {QStringLiteral("1"), QStringLiteral("2")}) {
                    DodajWolnyTermin(z, kat);
                    m_wolneTerminy->Post();
                }
            if (!jednostki.contains(QString::number(z.Zaklad)))
                jednostki << QString::number(z.Zaklad);
        }
    };
    // The units' general lists, then every procedure list of a unit.
    listy({QStringLiteral("SELECT ") + kKolumnyJednostki +
               QStringLiteral(", 0 AS PROCEDURA, CAST('' AS VARCHAR(15)) AS KODBADANIANFZ FROM Zaklady ZK"),
           QStringLiteral("WHERE ZK.KOLEJKI_OCZ IN ('T', 'B', 'P') AND ") + kAktywna + instalacja,
           QStringLiteral("ORDER BY ZK.SYMBOL, ZK.NAZWA")});
    listy({QStringLiteral("SELECT ") + kKolumnyJednostki +
               QStringLiteral(", PR.KLUCZ AS PROCEDURA, PR.KODBADANIANFZ"),
           QStringLiteral("FROM ProceduryZakladu PZ JOIN Zaklady ZK ON ZK.KLUCZ = PZ.ZAKLAD"),
           QStringLiteral(
               "  JOIN Procedury PR ON PR.KLUCZ = PZ.PROCEDURA AND COALESCE(PR.TYP, '') NOT IN ('L', "
               "'G') AND ") +
               kProceduraListy,
           QStringLiteral("WHERE ZK.KOLEJKI_OCZ IN ('T', 'B', 'P', 'R') AND ") + kAktywna + instalacja,
           QStringLiteral("ORDER BY ZK.SYMBOL, ZK.NAZWA, PR.KLUCZ")});
    if (ARodzajWysylki > 1) {
        udane = true;
        return;
    }

    // The reported month: served, then waiting at its end or removed.
    const QString obsluzeni =
        QStringLiteral("Z.STAN = 'W' AND Z.DATA < ? AND Z.WYK_DATA >= ? AND Z.WYK_DATA < ?");
    const QString czekajacy = QStringLiteral(
        "Z.DATA < ? AND ((Z.STAN = 'W' AND Z.WYK_DATA >= ?) OR (Z.STAN IN ('D', 'R') AND Z.NA_KIEDY >= ? AND "
        "(Z.WYK_DATA IS NULL OR Z.WYK_DATA >= ?)))");
    const QVariantList paramObsluzonych{nastepny, od, nastepny};
    const QVariantList paramCzekajacych{nastepny, nastepny, od, od};
    const QString jednostkaListy =
        QStringLiteral("(ZK.KOLEJKI_OCZ IN ('T', 'B', 'P') OR (ZK.KOLEJKI_OCZ = 'R' AND Z.PROCEDURA > 0))");
    for (const QString& jednostka : jednostki) {
        for (const auto& [warunek, parametry] :
             {std::pair{obsluzeni, paramObsluzonych}, std::pair{czekajacy, paramCzekajacych}}) {
            baza.QuickExecSQL(
                *q,
                {QStringLiteral(
                     "SELECT DISTINCT Z.KLUCZ, Z.DATA, Z.NA_KIEDY, Z.WYK_DATA, Z.PRZYPADEK, Z.STAN, "
                     "Z.PACJENT, PC.PESEL, ") +
                     kKolumnyJednostki + QStringLiteral(", PR.KLUCZ AS PROCEDURA, PR.KODBADANIANFZ"),
                 QStringLiteral("FROM Zlecenia Z ") + kJednostkaWpisu, kPacjentWpisu,
                 QStringLiteral("  LEFT JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND ") + kProceduraListy,
                 QStringLiteral("WHERE ZK.KLUCZ = ? AND ") + kWpisyJednostki + QStringLiteral(" AND ") +
                     jednostkaListy + QStringLiteral(" AND ") + kLiczone + QStringLiteral(" AND ") + warunek +
                     QStringLiteral(" AND ") + kTozsamosc,
                 QStringLiteral("ORDER BY Z.WYK_ZAKLAD, Z.PACJENT, Z.NA_KIEDY, Z.PRZYPADEK, PR.KLUCZ")},
                QVariantList{jednostka.toInt(), jednostka.toInt(), jednostka.toInt()} + parametry);
            PoliczZlecenia(*q, *pomocnicze, AStatusBar);
        }
    }

    // The persons on the lists, of every unit that keeps one.
    for (const auto& [warunek, parametry] :
         {std::pair{obsluzeni, paramObsluzonych}, std::pair{czekajacy, paramCzekajacych}}) {
        QStringList sql = KolumnyWykazuOsob();
        sql << QStringLiteral("FROM Zlecenia Z ") + kJednostkaWpisu
            << QStringLiteral("  JOIN Pacjenci PC ON PC.KLUCZ = Z.PACJENT")
            << QStringLiteral("  LEFT JOIN Osoby O ON O.KLUCZ = Z.UTWORZYL")
            << QStringLiteral("  LEFT JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND ") + kProceduraListy
            << QStringLiteral("WHERE (ZK.KOLEJKI_OCZ IN ('W', 'O', 'B', 'P') OR (ZK.KOLEJKI_OCZ = 'R' AND "
                              "Z.PROCEDURA > 0)) AND ") +
                   kLiczone + QStringLiteral(" AND ") + warunek + instalacja
            << QStringLiteral("ORDER BY Z.WYK_ZAKLAD, Z.PACJENT, Z.NA_KIEDY, Z.PRZYPADEK, Z.PROCEDURA");
        baza.QuickExecSQL(*q, sql, parametry + paramInstalacji);
        DodajWykazOsob(*q, *pomocnicze, AStatusBar, FNastepny);
    }

    // No one served: no waiting time.
    for (m_kolejki->First(); !m_kolejki->Eof(); m_kolejki->Next())
        if (PoleZbioru(*m_kolejki, "OBSLUZENI").AsInteger() == 0 &&
            PoleZbioru(*m_kolejki, "CZAS_OCZEK_RZECZ").AsInteger() != 0) {
            m_kolejki->Edit();
            PoleZbioru(*m_kolejki, "CZAS_OCZEK_RZECZ").SetAsInteger(0);
            m_kolejki->Post();
        }

    // The admission schedule: clinic and hospital admissions of the month per unit and basis.
    const QString wpisPrzyjecia = QStringLiteral(
        "Z.STAN = 'W' AND Z.W_KOLEJCE IS NOT NULL AND Z.W_KOLEJCE <> 'K' AND (Z.ANULOWANO IS NULL OR "
        "Z.ANULOWANO "
        "IN ('N', '')) AND (Z.TYP IN ('B', 'L', 'G', 'A') OR (Z.TYP = 'C' AND Z.PODTYP <> 1))");
    for (const QString& jednostka : jednostki) {
        const QVariantList p{jednostka.toInt(), od, nastepny};
        bool sa = false;
        baza.QuickExecSQL(
            *q,
            {QStringLiteral("SELECT ") + kKolumnyJednostki +
                 QStringLiteral(", Z.PROCEDURA, PR.KODBADANIANFZ, R.PODSTAWA, COUNT(R.POBYT) AS ILOSC"),
             QStringLiteral("FROM RuchPrzychodni R JOIN Zaklady ZK ON ZK.KLUCZ = R.ZAKLAD"),
             QStringLiteral("  JOIN Zlecenia Z ON Z.KLUCZ = R.ZLECENIE"),
             QStringLiteral(
                 "  JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND COALESCE(TRIM(PR.KODBADANIANFZ), '') "
                 "<> ''"),
             QStringLiteral("WHERE R.ZAKLAD = ? AND R.PRZ_DATA >= ? AND R.PRZ_DATA < ? AND ") + wpisPrzyjecia,
             QStringLiteral(
                 "GROUP BY ZK.KLUCZ, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
                 "ZK.MINODSTEPKOLEJKI, ZK.SWIAD_DLA_DZIECI, Z.PROCEDURA, PR.KODBADANIANFZ, R.PODSTAWA")},
            p);
        sa = !q->Eof();
        PoliczPrzyjecia(*q, AStatusBar);
        baza.QuickExecSQL(
            *q,
            {QStringLiteral("SELECT ") + kKolumnyJednostki +
                 QStringLiteral(", Z.PROCEDURA, PR.KODBADANIANFZ, P.PODSTAWA, COUNT(S.POBYT) AS ILOSC"),
             QStringLiteral("FROM OstatniRuchSzpitalny S JOIN Pobyty P ON P.KLUCZ = S.POBYT"),
             QStringLiteral("  JOIN Zlecenia Z ON Z.POBYT = P.KLUCZ"),
             QStringLiteral("  JOIN Zaklady ZK ON ZK.KLUCZ = Z.ZLC_ZAKLAD"),
             QStringLiteral(
                 "  JOIN Procedury PR ON PR.KLUCZ = Z.PROCEDURA AND COALESCE(TRIM(PR.KODBADANIANFZ), '') "
                 "<> ''"),
             QStringLiteral("WHERE Z.ZLC_ZAKLAD = ? AND S.PRZ_DATA >= ? AND S.PRZ_DATA < ? AND ") +
                 wpisPrzyjecia,
             QStringLiteral(
                 "GROUP BY ZK.KLUCZ, ZK.SYMBOL, ZK.NAZWA, ZK.NRJEDNOSTKI, ZK.KOD_ODDZ_NFZ, ZK.KOLEJKI_OCZ, "
                 "ZK.MINODSTEPKOLEJKI, ZK.SWIAD_DLA_DZIECI, Z.PROCEDURA, PR.KODBADANIANFZ, P.PODSTAWA")},
            p);
        sa = sa || !q->Eof();
        PoliczPrzyjecia(*q, AStatusBar);
        if (sa)
            continue;
        baza.QuickExecSQL(*q,
                          {QStringLiteral("SELECT ") + kKolumnyJednostki +
                               QStringLiteral(", 0 AS PROCEDURA, CAST(' ' AS VARCHAR(15)) AS KODBADANIANFZ"),
                           QStringLiteral("FROM Zaklady ZK WHERE ZK.KLUCZ = ?")},
                          {jednostka.toInt()});
        if (q->Eof())
            continue;
        const TZrodlo z = ZrodloZWiersza(*q);
        for (int c = 1; c <= 6; ++c)
            if (!NaLiscie(*m_harmonogram, z.Zaklad, 0, "KATEGORIA_SB", QString::number(c))) {
                DodajHarmonogram(z, QString::number(c));
                m_harmonogram->Post();
            }
    }
    udane = true;
}
