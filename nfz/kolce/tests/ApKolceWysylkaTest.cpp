#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "nfz/bindings/kolce_harm_pac_v41_xbind.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/Pesel.h"
#include "testsupport/SourceTree.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/dialogs/KvnCallRunner.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

constexpr int kZaklad = 10;
constexpr int kProcedura = 20;
const QString kZmianyZlecenia = QStringLiteral("UPDATE Zlecenia SET %1 WHERE KLUCZ = :k");

QByteArray Golden(const QString& name) {
    QFile file(KvnSourceTree::Path(QStringLiteral("nfz/kolce/tests/golden/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : "brak pliku " + name.toUtf8();
}

// Runs each outside call where it is made, first telling the test what the call is about.
class PodgladWywolan : public KvnOutsideCall {
public:
    explicit PodgladWywolan(std::function<void(const QString&)> przed) : m_przed(std::move(przed)) {}
    void Execute(const QString& description, const std::function<void()>& work) override {
        m_przed(description);
        work();
    }

private:
    std::function<void(const QString&)> m_przed;
};

// The sends of an order over the orders and patients of an embedded database and the fake
// AP-KOLCE: a ward's waiting-list order ("C") of a patient AP-KOLCE already knows.
class ApKolceWysylkaTest : public SysdbaSessionTest {
protected:
    ApKolceWysylkaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* table : {"AP_KOLCE", "Zlecenia", "Zaklady", "Instalacje_NFZ", "Firmy", "Procedury",
                                  "RuchOddzialowy", "Uprawnienia_dodatkowe"})
            Db().Exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        Db().Exec("INSERT INTO Firmy (KLUCZ, KOD_SWIADCZ) VALUES (1, '123456789')");
        Db().Exec(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, KOD_ODDZ_NFZ) VALUES (:k, 'Ortopedia', 'O', '001')",
            {kZaklad});
        Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA, KODBADANIANFZ) VALUES (:k, 'Endoproteza', 'ENDO-1')",
                  {kProcedura});
        program->UserKey = 7;
        program->IniFile.ReadFromString(broker.SettingsText() + QStringLiteral("[KOLCE]\nWARSZAWA=1465011\n"),
                                        aplmClear);
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QStringLiteral("1"));
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("tajne");
        dmPacjenci = std::make_unique<TdmPacjenci>();
        dmZlecenia = std::make_unique<TdmZlecenia>();
        kolce = std::make_unique<TdmAP_KOLCE>();
        kolce->dmPacjenci = dmPacjenci.get();
        kolce->dmZlecenia = dmZlecenia.get();
        pacjent = Pacjent();
    }

    void TearDown() override {
        KvnOutsideCall::Install(nullptr);
        kolce.reset();
        dmZlecenia.reset();
        dmPacjenci.reset();
        SysdbaSessionTest::TearDown();
    }

    int Pacjent() {
        dmPacjenci->SetKluczPacjenta(0);
        KvnDataSet& d = *dmPacjenci->Pacjenci();
        Set(d, "NAZWISKO", QStringLiteral("Żółkiewska"));
        Set(d, "IMIE", QStringLiteral("Łucja"));
        Set(d, "PESEL", KvnTestPesel::Pesel(QDate(1960, 4, 12), 500 + 2 * ++m_pacjenci));
        Set(d, "PLEC", QStringLiteral("K"));
        Set(d, "ADRKODPOCZTOWY", QStringLiteral("00-950"));
        Set(d, "ADRMIEJSCOWOSC", QStringLiteral("Warszawa"));
        Set(d, "ADRULICA", QStringLiteral("Długa"));
        Set(d, "ADRDOM", QStringLiteral("1"));
        Set(d, "W_AP_KOLCE", QStringLiteral("T"));
        dmPacjenci->PacjenciZapisz();
        return dmPacjenci->KluczPacjenta();
    }

    // Written past the register's rules, which would ask about a patient without identifier.
    void ZmienPacjenta(const char* field, const QString& value) {
        Db().Exec(
            QStringLiteral("UPDATE Pacjenci SET %1 = :v WHERE KLUCZ = :k").arg(QString::fromLatin1(field)),
            {value.isEmpty() ? QVariant() : QVariant(value), pacjent});
        dmPacjenci->Pacjenci()->Close();
        dmPacjenci->SetKluczPacjenta(pacjent);
    }

    // A waiting order of the patient registered at 10:00 on 15 January and planned for 2 March,
    // its key its number on the list;
    // `zmiany` (an SQL SET list) changes it, and it becomes the module's current order.
    int Zlecenie(int klucz, const QString& zmiany = {}) {
        Db().Exec("INSERT INTO Zlecenia (KLUCZ, TYP, PACJENT, ZLC_ZAKLAD, DATA, NA_KIEDY, STAN, W_KOLEJCE, "
                  "NR_KOLEJKI, PRZYPADEK, PODSTAWA, PROCEDURA, CHOROBA, OPEROWANA_STRONA, "
                  "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (:k, 'C', :p, :z, "
                  "'2026-01-15 10:00:00', '2026-03-02 00:00:00', 'D', 'K', :nr, '1', 'X', :pr, 'M16', 'P', "
                  "'N', '07')",
                  {klucz, pacjent, kZaklad, klucz, kProcedura});
        if (!zmiany.isEmpty())
            Db().Exec(kZmianyZlecenia.arg(zmiany), {klucz});
        dmZlecenia->SetKluczZlecenia(klucz);
        dmPacjenci->SetKluczPacjenta(pacjent);
        return klucz;
    }

    // The checks' message, or empty when they passed.
    QString BladSprawdzenia(int dzialanie) {
        try {
            kolce->Wyslij_Kolce_kol_pac(dzialanie, false, false, false, true, 0);
        } catch (const EKvnError& error) {
            return error.Message();
        }
        return {};
    }

    // The schedule message of the current order; the message it raised instead.
    QString Harmonogram(int dzialanie) {
        try {
            kolce->PrzygotujKomunikatHarmonogramu(dzialanie);
        } catch (const EKvnError& error) {
            return error.Message();
        }
        return QString::fromUtf8(kolce->KOLCE_wysylka);
    }

    QString Kolumna(const QString& column, int zlecenie) {
        return Db()
            .Select(QStringLiteral("SELECT %1 FROM Zlecenia WHERE KLUCZ = :k").arg(column), {zlecenie})
            .toString()
            .trimmed();
    }

    // The localnames of the broker actions received, in order.
    QStringList Akcje() const {
        QStringList akcje;
        for (const QByteArray& body : broker.Requests(QStringLiteral("executeService")))
            akcje
                << XmlDocument::Parse(body.mid(3)).Root().FindDescendant(QStringLiteral("localname")).Text();
        return akcje;
    }

    // A position of AP-KOLCE on the dates of the orders of Zlecenie.
    static QHash<QString, QString> Wiersz(const QString& status) {
        return {{QStringLiteral("IDPOZ"), QStringLiteral("KOLCE-77")},
                {QStringLiteral("STATUS"), status},
                {QStringLiteral("ZAPIS"), QStringLiteral("2026-01-15T10:00:00")},
                {QStringLiteral("TERMIN"), QStringLiteral("2026-03-02")},
                {QStringLiteral("NR"), QStringLiteral("33")},
                {QStringLiteral("ROZPOZNANIE"), QStringLiteral("M17.1")}};
    }

    FakeNfzBroker broker;
    KvnInteractionScope interaction;
    KvnClockScope clock;
    std::unique_ptr<TdmPacjenci> dmPacjenci;
    std::unique_ptr<TdmZlecenia> dmZlecenia;
    std::unique_ptr<TdmAP_KOLCE> kolce;
    int pacjent = 0;

private:
    static inline int m_pacjenci = 0;
};

TEST_F(ApKolceWysylkaTest, LoginDataOfTheOrdersUnitOrTheSystemVariables) {
    Db().Exec("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '01', 'SW-01')");
    Db().Exec("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (2, '07', 'SW-07')");
    program->eWUS_idntLek = QStringLiteral("1234567");
    struct Case {
        QVariant instalacja;
        QString kch, typ, ident;
        QString id_ow, type, idntSwd;
    };
    const std::vector<Case> cases = {
        {1, "07", {}, {}, "01", "SWD", "SW-01"},        {2, "01", "SWD", "X", "07", {}, {}},
        {{}, "04", "swd", "ID-9", "04", "SWD", "ID-9"}, {{}, "04", "lek", "ID-9", "04", "LEK", {}},
        {{}, "07", "SWD", "ID-9", "07", {}, {}},
    };
    int klucz = 100;
    for (const Case& c : cases) {
        Db().Exec("UPDATE Zaklady SET INSTALACJA_NFZ = :i WHERE KLUCZ = :k", {c.instalacja, kZaklad});
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"), c.kch);
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_TYP"), c.typ);
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_IDENT"), c.ident);
        // A clinic order takes the unit that carries it out.
        Zlecenie(++klucz, QStringLiteral("TYP = 'A', ZLC_ZAKLAD = NULL, WYK_ZAKLAD = %1").arg(kZaklad));
        const TDaneLogowaniaKolce dane = kolce->DaneLogowania();
        EXPECT_EQ(dane.Id_ow, c.id_ow) << c.kch.toStdString();
        EXPECT_EQ(dane.Type, c.type) << c.kch.toStdString();
        EXPECT_EQ(dane.IdntSwd, c.idntSwd) << c.kch.toStdString();
        EXPECT_EQ(dane.Login, "jkowalski");
        EXPECT_EQ(dane.Pass, "tajne");
        EXPECT_EQ(dane.IdntLek, "1234567");
    }
}

TEST_F(ApKolceWysylkaTest, ChecksBeforeSendingSendAndLogNothing) {
    struct Case {
        const char* polePacjenta;
        QString wartosc;
        QString zmianyZlecenia;
        bool dilo;
        QString blad;
    };
    const std::vector<Case> cases = {
        {"PESEL", {}, {}, false, "Brak identyfikatora pacjenta - pesel, ..."},
        {"ADRDOM",
         {},
         {},
         false,
         "Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom"},
        {"ADRKODPOCZTOWY",
         "-",
         {},
         false,
         "Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom"},
        {"MSZMIEJSCOWOSC",
         "Kraków",
         {},
         false,
         "Brak komletu danych adresu zamieszkania - kod pocztowy, miejscowość, ulica, dom"},
        {nullptr, {}, "DOK_UBEZP_TYP_INSTYTUCJI = 'P'", false, "Brak/błędne dane płatnika - oddział NFZ"},
        {nullptr, {}, "DOK_UBEZP_ODDZIAL_NFZ = NULL", false, "Brak/błędne dane płatnika - oddział NFZ"},
        {nullptr, {}, "PROCEDURA = 0", false, "Brak danych procedury"},
        {nullptr, {}, "PRZYPADEK = NULL", false, "Brak opisu pilny/stabilny"},
        {nullptr, {}, "ONKOLOGIA_ETAP = '1'", true, "Brak numeru karty DILO"},
        {nullptr, {}, "ONKOLOGIA_KARTA = 'K-1'", true, "Brak etapu DILO"},
    };
    int klucz = 200;
    for (const Case& c : cases) {
        pacjent = Pacjent();
        if (c.polePacjenta)
            ZmienPacjenta(c.polePacjenta, c.wartosc);
        Zlecenie(++klucz, c.zmianyZlecenia);
        kolce->SetDilo(c.dilo);
        EXPECT_EQ(BladSprawdzenia(1), c.blad) << c.blad.toStdString();
    }
    Db().Exec("UPDATE Zaklady SET KOD_ODDZ_NFZ = NULL");
    Zlecenie(++klucz);
    kolce->SetDilo(false);
    EXPECT_EQ(BladSprawdzenia(3), "Brak kodu NFZ dla gabinetu/oddziału");
    Db().Exec("UPDATE Firmy SET KOD_SWIADCZ = NULL");
    EXPECT_EQ(BladSprawdzenia(3), "Brak identyfikatora NFZ dla firmy");
    EXPECT_EQ(broker.Count(QStringLiteral("login")), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE"), 0);
}

TEST_F(ApKolceWysylkaTest, AnAddPlannedOnItsRegistrationDay) {
    ZmienPacjenta("PESEL", QStringLiteral("60041205266"));
    Zlecenie(301, QStringLiteral("NA_KIEDY = '2026-01-15 00:00:00', PODSTAWA = 'X'"));
    const QString text = Harmonogram(1);
    EXPECT_EQ(text.toUtf8(), Golden(QStringLiteral("harm_dodanie.xml")));
    EXPECT_EQ(XmlStructureFaults(text.toUtf8(), QStringLiteral("komunikat"),
                                 KolceHarmPacV41::TXMLKomunikat::Description()),
              QStringList());
}

TEST_F(ApKolceWysylkaTest, ScheduleMessagesByActionAndCategory) {
    Db().Exec("INSERT INTO Zlecenia (KLUCZ, PACJENT, DATA, ID_KOLCE) VALUES (390, :p, "
              "'2025-11-03 08:30:00', 'KOLCE-390')",
              {pacjent});
    Db().Exec("INSERT INTO Zlecenia (KLUCZ, PACJENT, DATA) VALUES (391, :p, '2025-11-04 08:30:00')",
              {pacjent});
    struct Case {
        int dzialanie;
        QString zmiany;
        QStringList zawiera;
        QStringList niezawiera;
    };
    const std::vector<Case> cases = {
        {1, "PODSTAWA = 'K'", {"kategoria-swb=\"5\" kategoria-med=\"N\" dokladnosc"}, {"nr-na-liscie"}},
        {1,
         "PODSTAWA = 'N', PRZYPADEK = '2'",
         {"kategoria-swb=\"6\" kategoria-med=\"P\" nr-na-liscie=\"312\""},
         {}},
        {1, "PODSTAWA = 'P'", {"Brak opisu uprawnienia dla przyjęcia poza kolejnością"}, {}},
        {1, "PODSTAWA = 'X', PRZYPADEK = '3'", {"Brak opisu pilny/stabilny"}, {}},
        {1,
         "PRZYWROCENIE = '2', OPEROWANA_STRONA = 'B'",
         {"operowana-strona=\"N\" zglosz-od-innego-swd=\"T\" przywrocenie=\"N\""},
         {}},
        {1,
         "P1_KLUCZ = 'P1', SKR_ROOT = '2.16.1', SKR_EXTENSION = '77'",
         {"<dokument>\n<e-skier root=\"2.16.1\" extension=\"77\"/>"},
         {}},
        {2,
         "PRZENIESIENIE = 390, PRZYCZYNA_REZYGNACJI = '10', PRZYCZYNA_REZYGNACJI_OPIS = 'Inna & ważna'",
         {"id-poz=\"KOLCE-390\" data-zapisu=\"2025-11-03\" czas-zapisu=\"08:30:00\"",
          "<zmiana-terminu-kategorii powod-zmiany-terminu=\"10\" powod-zmiany-terminu-opis=\"Inna &amp; "
          "ważna\" "
          "data-zmiany=\"2026-01-15\" czas-zmiany=\"10:00:00\"/>"},
         {}},
        {2, "PRZYCZYNA_REZYGNACJI = '10'", {"Brak opisu innej przyczyny zmiany terminu"}, {}},
        {2, "PRZENIESIENIE = 391", {"Przenoszona rezerwacja nie jest zarejestrowana w NFZ"}, {}},
        {3,
         "WYK_DATA = '2026-03-02 09:00:00', ID_KOLCE = 'KOLCE-7'",
         {"id-poz=\"KOLCE-7\"", "<poz-skreslenie skreslenie-data=\"2026-03-02\" skreslenie-powod=\"1\" "
                                "data-wyk=\"2026-03-02\"/>\n</poz>"},
         {"poz-termin"}},
        {4,
         "WYK_DATA = '2026-02-01 09:00:00', PRZYCZYNA_REZYGNACJI = '9', PRZYCZYNA_REZYGNACJI_INNA = '13', "
         "PRZYCZYNA_REZYGNACJI_OPIS = 'Wyjazd'",
         {"<skreslenie-inne skreslenie-inne-kod=\"13\" skreslenie-inne-opis=\"Wyjazd\"/>"},
         {"poz-termin"}},
        {4,
         "WYK_DATA = '2026-02-01 09:00:00', PRZYCZYNA_REZYGNACJI = '9', PRZYCZYNA_REZYGNACJI_INNA = '12', "
         "PRZYCZYNA_REZYGNACJI_OPIS = 'Wyjazd'",
         {"<skreslenie-inne skreslenie-inne-kod=\"12\"/>"},
         {}},
    };
    int klucz = 310;
    for (const Case& c : cases) {
        Zlecenie(++klucz, c.zmiany);
        const QString text = Harmonogram(c.dzialanie);
        for (const QString& part : c.zawiera)
            EXPECT_TRUE(text.contains(part)) << c.zmiany.toStdString() << "\n" << text.toStdString();
        for (const QString& part : c.niezawiera)
            EXPECT_FALSE(text.contains(part)) << c.zmiany.toStdString() << "\n" << text.toStdString();
        if (text.startsWith(u'<')) {
            EXPECT_EQ(XmlStructureFaults(text.toUtf8(), QStringLiteral("komunikat"),
                                         KolceHarmPacV41::TXMLKomunikat::Description()),
                      QStringList())
                << c.zmiany.toStdString();
        }
    }

    // An entitlement valid on the day of registration admits out of turn.
    Db().Exec("INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_DATA_WYST, "
              "DOK_PO_DATA_DO) "
              "VALUES (1, :p, '24A', '2026-01-16', NULL)",
              {pacjent});
    Db().Exec("INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_DATA_WYST, "
              "DOK_PO_DATA_DO) "
              "VALUES (2, :p, '99X', '2025-01-01', NULL)",
              {pacjent});
    Zlecenie(++klucz, QStringLiteral("PODSTAWA = 'R'"));
    EXPECT_EQ(Harmonogram(1), "Brak opisu uprawnienia dla przyjęcia poza kolejnością");
    Db().Exec("INSERT INTO Uprawnienia_dodatkowe (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_DATA_WYST, "
              "DOK_PO_DATA_DO) "
              "VALUES (3, :p, '47CZN', '2025-06-01', '2026-01-15')",
              {pacjent});
    EXPECT_TRUE(Harmonogram(1).contains("kategoria-swb=\"4\" upraw-dod=\"47CZN\" kategoria-med=\"S\""));
}

TEST_F(ApKolceWysylkaTest, TheDiagnosisOfTheLatestStayIsSentAndStoredAsItsCategory) {
    const auto ruch = [this](int pobyt, int numer, const QString& choroba) {
        Db().Exec(
            "INSERT INTO RuchOddzialowy (WIZYTA, ROK, POWROT, PACJENT, POBYT, ZAKLAD, NUMER, CHOROBAZAS1) "
            "VALUES (:w, 2000 + :w2, 0, :p, :pob, :z, :n, :c)",
            {pobyt * 10 + numer, pobyt * 10 + numer, pacjent, pobyt, kZaklad, numer, choroba});
    };
    ruch(5, 1, QStringLiteral("J18.9"));
    ruch(6, 1, QStringLiteral("K35.1"));
    ruch(6, 2, QStringLiteral("M161"));
    ruch(7, 1, QStringLiteral("M1"));
    const int zlecenie = Zlecenie(401, QStringLiteral("CHOROBA = 'M'"));
    EXPECT_TRUE(Harmonogram(1).contains("rozpoznanie=\"M16\""));
    EXPECT_EQ(Kolumna(QStringLiteral("CHOROBA"), zlecenie), "M16");

    Db().Exec("DELETE FROM RuchOddzialowy");
    Zlecenie(402, QStringLiteral("CHOROBA = NULL"));
    EXPECT_EQ(Harmonogram(1), "Brak rozpoznania");
    kolce->FGrupoweUzasadnienie = QStringLiteral("Zabieg planowy");
    EXPECT_TRUE(Harmonogram(1).contains("powod=\"Zabieg planowy\""));
}

TEST_F(ApKolceWysylkaTest, AnAddIsLoggedBeforeTheCallAndItsOutcomeAfter) {
    const int zlecenie = Zlecenie(501);
    // What a second attachment sees while the message is on its way.
    QList<int> widoczne;
    KvnOutsideCall::Install(std::make_unique<PodgladWywolan>([&](const QString& opis) {
        if (opis.startsWith(QStringLiteral("Wymiana")))
            widoczne << Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z AND ODPOWIEDZ IS NULL",
                                   {zlecenie});
    }));
    broker.SetKolceText(QStringLiteral("KOLCE-501"));
    kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    EXPECT_EQ(widoczne, QList<int>{1});
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "D");
    EXPECT_EQ(Kolumna(QStringLiteral("ID_KOLCE"), zlecenie), "KOLCE-501");
    EXPECT_EQ(Db().Select("SELECT DATA_AP_KOLCE FROM Zlecenia WHERE KLUCZ = :k", {zlecenie}).toDateTime(),
              KvnClock::Instance().Now());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z AND RODZAJ = 1 AND TYP = 'S' "
                         "AND DZIALANIE = 'dodHarmPac' AND UTWORZYL = 7 AND ODPOWIEDZ CONTAINING 'KOLCE-501'",
                         {zlecenie}),
              1);
    EXPECT_EQ(Db().Select("SELECT WYSYLKA FROM AP_KOLCE WHERE ZLECENIE = :z", {zlecenie}).toString().toUtf8(),
              kolce->KOLCE_wysylka);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
}

TEST_F(ApKolceWysylkaTest, ANewPatientGoesFirstUnlessAPKolceKnowsIt) {
    struct Case {
        QString listPac;
        int wiadomosciPacjenta;
    };
    const std::vector<Case> cases = {{"kolce_listpac_nodata", 1}, {"kolce_listpac", 0}};
    int klucz = 600;
    for (const Case& c : cases) {
        Db().Exec("DELETE FROM AP_KOLCE");
        pacjent = Pacjent();
        ZmienPacjenta("W_AP_KOLCE", {});
        const int przed = broker.Count(QStringLiteral("executeService"));
        broker.SetKolceAnswer(QStringLiteral("listPac"), c.listPac);
        const int zlecenie = Zlecenie(++klucz);
        kolce->Wyslij_Kolce_kol_pac(1, true, false, false, true, 0);
        EXPECT_EQ(kolce->KOLCE_error, "");
        // The patient test, the patient message when AP-KOLCE does not know the patient, the order.
        EXPECT_EQ(broker.Count(QStringLiteral("executeService")) - przed, 2 + c.wiadomosciPacjenta);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE PACJENT = :p AND RODZAJ = 0 AND "
                             "DZIALANIE = 'dodPac'",
                             {pacjent}),
                  c.wiadomosciPacjenta);
        EXPECT_EQ(Db().Select("SELECT W_AP_KOLCE FROM Pacjenci WHERE KLUCZ = :k", {pacjent}).toString(), "T");
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "D");
    }
}

TEST_F(ApKolceWysylkaTest, APatientsLogRowsStandASecondApart) {
    ZmienPacjenta("W_AP_KOLCE", {});
    broker.SetKolceAnswer(QStringLiteral("listPac"), QStringLiteral("kolce_listpac_nodata"));
    Zlecenie(701);
    kolce->Wyslij_Kolce_kol_pac(1, true, false, false, true, 0);
    Zlecenie(702);
    // The same second again, and a correction of the patient's data.
    kolce->Wyslij_Kolce_kol_pac(1, false, true, false, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    QList<QDateTime> czasy;
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT DATA FROM AP_KOLCE WHERE PACJENT = :p ORDER BY DATA")};
    query->Params = {pacjent};
    query->Open();
    for (; !query->Eof(); query->Next())
        czasy << query->FieldByName(QStringLiteral("DATA")).AsDateTime();
    const QDateTime teraz = KvnClock::Instance().Now();
    EXPECT_EQ(czasy, (QList<QDateTime>{teraz, teraz.addSecs(1), teraz.addSecs(2), teraz.addSecs(3)}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE DZIALANIE = 'aktPac'"), 1);
}

TEST_F(ApKolceWysylkaTest, ARefusalTakesTheLogRowAway) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"kolce_nodata", "Pozycja żądania nie została przyjęta & nie istnieje"},
        {"kolce_fault", "Błąd usługi: sesja wygasła"},
    };
    int klucz = 800;
    for (const auto& [answer, message] : cases) {
        broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), answer);
        const int zlecenie = Zlecenie(++klucz);
        kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
        EXPECT_EQ(kolce->KOLCE_error, message);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z", {zlecenie}), 0);
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "");
        // Nothing stands in the way of sending it again.
        broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("kolce_ok"));
        kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
        EXPECT_EQ(kolce->KOLCE_error, "");
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "D");
    }
}

TEST_F(ApKolceWysylkaTest, AnAddWithoutAKnownOutcomeIsAskedForBeforeItIsSentAgain) {
    broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("zerwane"));
    const int zlecenie = Zlecenie(901);
    kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
    EXPECT_FALSE(kolce->KOLCE_error.isEmpty());
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z AND ODPOWIEDZ IS NULL", {zlecenie}), 1);
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "");
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);

    // AP-KOLCE took it: the position is recorded, not added a second time.
    broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("kolce_ok"));
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listharmpac"));
    broker.SetKolceRow(Wiersz(QStringLiteral("AKTYWNY")));
    kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    EXPECT_EQ(Akcje(), (QStringList{"dodHarmPac", "listHarmPac"}));
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE || '/' || ID_KOLCE"), zlecenie), "D/KOLCE-77");
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z AND ODPOWIEDZ IS NULL", {zlecenie}), 0);

    // AP-KOLCE holds nothing: the add goes out after the question.
    const int drugie = Zlecenie(902);
    broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("zerwane"));
    kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
    broker.SetKolceAnswer(QStringLiteral("dodHarmPac"), QStringLiteral("kolce_ok"));
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listpac_nodata"));
    kolce->Wyslij_Kolce_kol_pac(1, false, false, false, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    EXPECT_EQ(Akcje().mid(2), (QStringList{"dodHarmPac", "listHarmPac", "dodHarmPac"}));
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE || '/' || ID_KOLCE"), drugie), "D/KOLCE-0001");
}

TEST_F(ApKolceWysylkaTest, SynchronisationTakesAnActivePositionOnTheOrdersDates) {
    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listharmpac"));
    struct Case {
        QHash<QString, QString> wiersz;
        bool wynik;
        QString blad;
        QString stan;
    };
    QHash<QString, QString> bezNumeru = Wiersz(QStringLiteral("AKTYWNY"));
    bezNumeru.insert(QStringLiteral("NR"), QStringLiteral("12a"));
    QHash<QString, QString> innyTermin = Wiersz(QStringLiteral("AKTYWNY"));
    innyTermin.insert(QStringLiteral("TERMIN"), QStringLiteral("2026-03-03"));
    QHash<QString, QString> innyZapis = Wiersz(QStringLiteral("AKTYWNY"));
    innyZapis.insert(QStringLiteral("ZAPIS"), QStringLiteral("2026-01-14T10:00:00"));
    const std::vector<Case> cases = {
        {Wiersz(QStringLiteral("AKTYWNY")), true, {}, "D/KOLCE-77/33/M17.1"},
        {bezNumeru, true, {}, "D/KOLCE-77/%1/M17.1"},
        {Wiersz(QStringLiteral("SKRESLONY")), false, {}, "//%1/M16"},
        {innyTermin, false, "Niezgodność terminów realizacji", "//%1/M16"},
        {innyZapis, false, "Niezgodność daty zapisu", "//%1/M16"},
    };
    int klucz = 1100;
    for (const Case& c : cases) {
        broker.SetKolceRow(c.wiersz);
        const int zlecenie = Zlecenie(++klucz);
        EXPECT_EQ(kolce->TestZleceniaWKolceDilo(false, false, true), c.wynik) << c.stan.toStdString();
        EXPECT_EQ(kolce->KOLCE_error, c.blad);
        EXPECT_EQ(
            Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '') || '/' || COALESCE(ID_KOLCE, '') || '/' || "
                                   "NR_KOLEJKI || '/' || CHOROBA"),
                    zlecenie),
            c.stan.arg(zlecenie));
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE = :z AND RODZAJ = 5 AND "
                             "DZIALANIE = 'listHarmPa' AND ODPOWIEDZ CONTAINING 'tablefield'",
                             {zlecenie}),
                  1);
    }
    const QByteArray request = broker.Requests(QStringLiteral("executeService")).last();
    EXPECT_TRUE(request.contains("<brok:name>kod-tech-miejsca</brok:name><brok:value>001</brok:value>"))
        << request.constData();
    EXPECT_TRUE(request.contains("<brok:name>kod-proc</brok:name><brok:value>ENDO-1</brok:value>"));
}

TEST_F(ApKolceWysylkaTest, NoSendInsideAnOpenTransaction) {
    Zlecenie(951);
    module->StartTransaction();
    EXPECT_EQ(BladSprawdzenia(1), "Wysyłka do AP-KOLCE nie może się odbywać w otwartej transakcji");
    module->RollbackTransaction();
    EXPECT_EQ(broker.Count(QStringLiteral("login")), 0);
}

TEST_F(ApKolceWysylkaTest, TheRestOfASeriesGoesOneOrderADay) {
    const QString seria = QStringLiteral("KONTYNUACJA = 1000, NA_KIEDY = '%1'");
    Zlecenie(1002, seria.arg("2026-03-09"));
    Zlecenie(1003, seria.arg("2026-03-09 12:00:00"));
    Zlecenie(1004,
             seria.arg("2026-03-16") + QStringLiteral(", W_KOLEJCE = 'T', CHOROBA = NULL, PRZYPADEK = '2', "
                                                      "PODSTAWA = 'S', PROCEDURA = 0"));
    Zlecenie(1005, seria.arg("2026-03-23") + QStringLiteral(", W_AP_KOLCE = 'D'"));
    Zlecenie(1006, seria.arg("2026-03-30") + QStringLiteral(", STAN = 'W'"));
    Zlecenie(1007, seria.arg("2026-03-02"));
    const int pierwsze = Zlecenie(1001, seria.arg("2026-03-02"));
    kolce->Wyslij_Kolce_kol_pac(1, false, false, true, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 3);
    for (const int zlecenie : {pierwsze, 1002, 1004})
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "D") << zlecenie;
    for (const int zlecenie : {1003, 1006, 1007})
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), "") << zlecenie;
    EXPECT_EQ(
        Kolumna(QStringLiteral("W_KOLEJCE || '/' || CHOROBA || '/' || PRZYPADEK || '/' || PODSTAWA || '/' || "
                               "PROCEDURA"),
                1004),
        QStringLiteral("K/M16/1/K/%1").arg(kProcedura));
    const QDateTime teraz = KvnClock::Instance().Now();
    EXPECT_EQ(Db().Select("SELECT DATA FROM AP_KOLCE WHERE ZLECENIE = 1004").toDateTime(), teraz.addSecs(3));
    EXPECT_EQ(dmZlecenia->KluczZlecenia(), 1004);
    EXPECT_FALSE(dmZlecenia->BlokadaTestuKolejki);
}

// As the programs run it: each exchange on the window runner's worker thread, the database
// written on the window thread between them, the password warning shown there.
TEST_F(ApKolceWysylkaTest, ASendThroughTheRunnerOfTheWindows) {
    KvnOutsideCall::Install(std::make_unique<KvnCallRunner>(0));
    broker.SetLoginReturn(QStringLiteral("[002] Hasło wygaśnie jutro"));
    ZmienPacjenta("W_AP_KOLCE", {});
    broker.SetKolceAnswer(QStringLiteral("listPac"), QStringLiteral("kolce_listpac_nodata"));
    const int zlecenie = Zlecenie(1601);
    kolce->Wyslij_Kolce_kol_pac(1, true, false, false, true, 0);
    EXPECT_EQ(kolce->KOLCE_error, "");
    EXPECT_EQ(Akcje(), (QStringList{"listPac", "dodPac", "dodHarmPac"}));
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE || '/' || ID_KOLCE"), zlecenie), "D/KOLCE-0001");
    EXPECT_EQ(interaction.Script().Messages().size(), 1);
}

// The group operations over the orders of one stay, each reported through the callback.
class ApKolceGrupowoTest : public ApKolceWysylkaTest {
protected:
    void Pobyt(const QList<int>& zlecenia) {
        for (const int zlecenie : zlecenia)
            Db().Exec("UPDATE Zlecenia SET POBYT = 77 WHERE KLUCZ = :k", {zlecenie});
        dmZlecenia->ZleceniaPobytuOtworz(77);
        dmZlecenia->Zlecenia()->First();
    }

    TKomunikatKolce Zapisuj() {
        return [this](TdmAP_KOLCE& sender) {
            zgloszone << QStringLiteral("%1:%2")
                             .arg(Liczba(*sender.dmZlecenia->Zlecenia(), "KLUCZ"))
                             .arg(sender.KOLCE_error);
        };
    }

    QStringList zgloszone;
};

TEST_F(ApKolceGrupowoTest, ExecutionsGoOneByOneAndAFailingOrderIsReported) {
    Db().Exec("INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (21, 'Bez kodu')");
    const QString wykonane = QStringLiteral("STAN = 'W', WYK_DATA = '2026-03-02 09:00:00', W_AP_KOLCE = 'D', "
                                            "ID_KOLCE = 'KOLCE-%1'");
    Zlecenie(1201, wykonane.arg(1201));
    Zlecenie(1202, wykonane.arg(1202) + QStringLiteral(", PROCEDURA = 21"));
    Zlecenie(1203, wykonane.arg(1203));
    Pobyt({1201, 1202, 1203});
    kolce->WyslijWykonania(Zapisuj());
    EXPECT_EQ(zgloszone, (QStringList{"1201:", "1202:Brak kodu badania NFZ dla procedury", "1203:"}));
    EXPECT_EQ(Akcje(), (QStringList{"aktHarmPac", "aktHarmPac"}));
    EXPECT_EQ(broker.Count(QStringLiteral("login")), 1);
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 1);
    for (const auto& [zlecenie, stan] :
         std::vector<std::pair<int, QString>>{{1201, "W"}, {1202, "D"}, {1203, "W"}})
        EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), zlecenie), stan) << zlecenie;
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM AP_KOLCE WHERE RODZAJ = 3 AND ODPOWIEDZ IS NOT NULL"), 2);
}

// A group reads a patient once for all its orders: every message still names the patient of its
// own order, by PESEL, by document, or by the insurer's PESEL when the patient has neither.
TEST_F(ApKolceGrupowoTest, EveryOrderOfAGroupNamesItsOwnPatient) {
    const QString wykonane = QStringLiteral("STAN = 'W', WYK_DATA = '2026-03-02 09:00:00', W_AP_KOLCE = 'D', "
                                            "ID_KOLCE = 'KOLCE-%1'");
    const int zPeselem = pacjent;
    const QString pesel = Tekst(*dmPacjenci->Pacjenci(), "PESEL");
    pacjent = Pacjent();
    const int zDowodem = pacjent;
    ZmienPacjenta("PESEL", {});
    ZmienPacjenta("DOWOD", QStringLiteral("ABC123456"));
    ZmienPacjenta("TYPDOWODU", QStringLiteral("1"));
    pacjent = Pacjent();
    const int ubezpieczony = pacjent;
    ZmienPacjenta("PESEL", {});
    ZmienPacjenta("UBEZPIECZYCIEL", QString::number(zPeselem));
    const std::vector<std::pair<int, int>> zlecenia = {
        {1701, zPeselem}, {1702, zDowodem}, {1703, zPeselem}, {1704, ubezpieczony}, {1705, zDowodem}};
    QList<int> klucze;
    for (const auto& [klucz, osoba] : zlecenia) {
        pacjent = osoba;
        klucze << Zlecenie(klucz, wykonane.arg(klucz));
    }
    Pobyt(klucze);
    kolce->WyslijWykonania(Zapisuj());
    EXPECT_EQ(zgloszone, (QStringList{"1701:", "1702:", "1703:", "1704:", "1705:"}));
    const QHash<int, QString> oczekiwane = {{zPeselem, "P/" + pesel + "/P"},
                                            {zDowodem, QStringLiteral("D/ABC123456/P")},
                                            {ubezpieczony, "P/" + pesel + "/O"}};
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT ZLECENIE, PACJENT, WYSYLKA FROM AP_KOLCE WHERE RODZAJ = 3 ORDER BY "
                                 "ZLECENIE")};
    query->Open();
    int wiersze = 0;
    for (; !query->Eof(); query->Next(), ++wiersze) {
        const int zlecenie = LiczbaKolumny(*query, QStringLiteral("ZLECENIE"));
        const auto it = std::find_if(zlecenia.begin(), zlecenia.end(),
                                     [zlecenie](const auto& para) { return para.first == zlecenie; });
        ASSERT_NE(it, zlecenia.end()) << zlecenie;
        EXPECT_EQ(LiczbaKolumny(*query, QStringLiteral("PACJENT")), it->second) << zlecenie;
        const XmlDocument wysylka =
            XmlDocument::Parse(TekstKolumny(*query, QStringLiteral("WYSYLKA")).toUtf8());
        const XmlNode pac = wysylka.Root().FindDescendant(QStringLiteral("pac"));
        EXPECT_EQ(pac.Attribute(QStringLiteral("typ-id")) + u'/' + pac.Attribute(QStringLiteral("id-osoby")) +
                      u'/' + pac.Attribute(QStringLiteral("osoba")),
                  oczekiwane.value(it->second))
            << zlecenie;
    }
    EXPECT_EQ(wiersze, 5);
}

TEST_F(ApKolceGrupowoTest, AFailedRemovalLeavesTheOrderAsItWas) {
    const QString zgloszone = QStringLiteral("W_AP_KOLCE = 'D', ID_KOLCE = 'KOLCE-%1'");
    Zlecenie(1301, zgloszone.arg(1301));
    Zlecenie(1302, zgloszone.arg(1302));
    Pobyt({1301, 1302});
    int wywolania = 0;
    kolce->WyslijWykreslenia([&](TdmAP_KOLCE& sender) {
        // The second order finds AP-KOLCE refusing.
        if (++wywolania == 1)
            broker.SetKolceAnswer(QStringLiteral("aktHarmPac"), QStringLiteral("kolce_fault"));
        EXPECT_EQ(sender.KOLCE_error, wywolania == 1 ? "" : "Błąd usługi: sesja wygasła");
    });
    EXPECT_EQ(wywolania, 2);
    EXPECT_EQ(Kolumna(QStringLiteral("STAN || '/' || PRZYCZYNA_REZYGNACJI || '/' || W_AP_KOLCE || '/' || "
                                     "CAST(WYK_DATA AS DATE)"),
                      1301),
              "R/8/R/2026-03-02");
    EXPECT_EQ(Kolumna(QStringLiteral(
                          "STAN || '/' || COALESCE(PRZYCZYNA_REZYGNACJI, '') || '/' || W_AP_KOLCE || '/' "
                          "|| COALESCE(CAST(WYK_DATA AS DATE), '')"),
                      1302),
              "D//D/");
    EXPECT_EQ(Tekst(*dmZlecenia->Zlecenia(), "STAN"), "D");
    EXPECT_TRUE(Akcje().first() == "aktHarmPac" && Akcje().size() == 2);
}

TEST_F(ApKolceGrupowoTest, ALoginFailureTouchesNoOrderAndAnEmptySetStillLogsInAndOut) {
    Zlecenie(1401, QStringLiteral("STAN = 'W', WYK_DATA = '2026-03-02 09:00:00', W_AP_KOLCE = 'D'"));
    Pobyt({1401});
    broker.RefuseLogin();
    EXPECT_THROW(kolce->WyslijWykonania(Zapisuj()), EKvnError);
    EXPECT_EQ(zgloszone, QStringList());
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 0);
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE"), 1401), "D");

    FakeNfzBroker otwarty;
    program->IniFile.ReadFromString(otwarty.SettingsText(), aplmClear);
    TdmAP_KOLCE drugi;
    drugi.dmPacjenci = dmPacjenci.get();
    drugi.dmZlecenia = dmZlecenia.get();
    dmZlecenia->ZleceniaPobytuOtworz(78);
    drugi.WyslijZmianyTerminu(Zapisuj());
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ FROM Zlecenia WHERE POBYT = 78")};
    query->Open();
    drugi.WyslijRezerwacje(Zapisuj(), *query, kProcedura, QStringLiteral("ENDO-1"), {});
    EXPECT_EQ(zgloszone, QStringList());
    EXPECT_EQ(otwarty.Count(QStringLiteral("login")), 2);
    EXPECT_EQ(otwarty.Count(QStringLiteral("logout")), 2);
    EXPECT_EQ(otwarty.Count(QStringLiteral("executeService")), 0);
}

TEST_F(ApKolceGrupowoTest, ABookingSendsASeriesOnceADayWithThePatientsSeconds) {
    const QString seria = QStringLiteral("POBYT = 79, KONTYNUACJA = 5000, NA_KIEDY = '%1', W_KOLEJCE = 'T'");
    Zlecenie(1501, seria.arg("2026-03-02") + QStringLiteral(", PROCEDURA = 0"));
    Zlecenie(1502, seria.arg("2026-03-02 12:00:00"));
    Zlecenie(1503, seria.arg("2026-03-09"));
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT PACJENT, KONTYNUACJA, NA_KIEDY, KLUCZ FROM Zlecenia WHERE POBYT = 79"),
        QStringLiteral("ORDER BY PACJENT, KONTYNUACJA, NA_KIEDY")};
    query->Open();
    kolce->WyslijRezerwacje(Zapisuj(), *query, kProcedura, QStringLiteral("ENDO-1"),
                            QStringLiteral("Planowy"));
    EXPECT_EQ(zgloszone, (QStringList{"1501:", "1503:"}));
    EXPECT_EQ(Akcje(), (QStringList{"dodHarmPac", "dodHarmPac"}));
    const QDateTime teraz = KvnClock::Instance().Now();
    EXPECT_EQ(Db().Select("SELECT DATA FROM AP_KOLCE WHERE ZLECENIE = 1501").toDateTime(), teraz.addSecs(1));
    EXPECT_EQ(Db().Select("SELECT DATA FROM AP_KOLCE WHERE ZLECENIE = 1503").toDateTime(), teraz.addSecs(3));
    EXPECT_EQ(Kolumna(QStringLiteral("W_KOLEJCE || '/' || PROCEDURA || '/' || W_AP_KOLCE"), 1501),
              QStringLiteral("K/%1/D").arg(kProcedura));
    EXPECT_EQ(Kolumna(QStringLiteral("COALESCE(W_AP_KOLCE, '')"), 1502), "");

    broker.SetKolceAnswer(QStringLiteral("listHarmPac"), QStringLiteral("kolce_listharmpac"));
    broker.SetKolceRow(Wiersz(QStringLiteral("AKTYWNY")));
    Db().Exec("UPDATE Zlecenia SET W_AP_KOLCE = NULL, ID_KOLCE = NULL WHERE KLUCZ = 1501");
    query->Open();
    zgloszone.clear();
    QList<bool> wyniki;
    kolce->PobierzRezerwacje([&](TdmAP_KOLCE& sender) { wyniki << sender.Synchronizacja(); }, *query,
                             kProcedura, QStringLiteral("ENDO-1"), {});
    // The first order's dates are those of the row; the second's planned day is not.
    EXPECT_EQ(wyniki, (QList<bool>{true, false}));
    EXPECT_EQ(Kolumna(QStringLiteral("W_AP_KOLCE || '/' || ID_KOLCE"), 1501), "D/KOLCE-77");
}

} // namespace
