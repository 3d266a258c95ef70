#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dPacjenciUnit.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A valid PESEL of the birth date: serial 0-999, sex 'K' or 'M'.
QString Pesel(const QDate& born, int serial, QChar sex) {
    return KvnTestPesel::Pesel(born, (serial % 1000) * 10 + (sex == u'M' ? 1 : 2));
}

using KvnTestFields::Set;

class PacjenciTest : public SysdbaSessionTest {
protected:
    PacjenciTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->Variables.SetParamText(QString());
    }

    // A new patient with a fresh PESEL, left in insert state.
    QString Nowy(TdmPacjenci& dm, const QString& nazwisko, const QString& imie,
                 const QDate& born = QDate(1980, 5, 17)) {
        const QString pesel = Pesel(born, ++serial, imie.endsWith(u'a') ? u'K' : u'M');
        dm.SetKluczPacjenta(0);
        KvnDataSet& d = *dm.Pacjenci();
        Set(d, "NAZWISKO", nazwisko);
        Set(d, "IMIE", imie);
        Set(d, "PESEL", pesel);
        return pesel;
    }

    int Zapisany(TdmPacjenci& dm, const QString& nazwisko, const QString& imie) {
        Nowy(dm, nazwisko, imie);
        dm.PacjenciZapisz();
        return dm.KluczPacjenta();
    }

    static inline int serial = 100;
};

TEST_F(PacjenciTest, SavesANewPatientAndReadsItBack) {
    TdmPacjenci dm;
    const QString pesel = Nowy(dm, QStringLiteral("Żółkiewska"), QStringLiteral("Anna"));
    dm.PacjenciZapisz();
    const int key = dm.KluczPacjenta();
    EXPECT_EQ(Db().Select("SELECT NAZWISKO FROM Pacjenci WHERE KLUCZ = :k", {key}).toString(),
              QStringLiteral("Żółkiewska"));
    EXPECT_EQ(Db().Select("SELECT PLEC FROM Pacjenci WHERE KLUCZ = :k", {key}).toString().trimmed(),
              QStringLiteral("K"));
    EXPECT_EQ(Db().Select("SELECT UBEZPIECZENIE FROM Pacjenci WHERE KLUCZ = :k", {key}).toString().trimmed(),
              QStringLiteral("A"));
    EXPECT_EQ(Db().Select("SELECT DATAURODZENIA FROM Pacjenci WHERE KLUCZ = :k", {key}).toDate(),
              QDate(1980, 5, 17));

    TdmPacjenci other;
    other.PacjenciOtworz(pesel, QStringLiteral("P"));
    EXPECT_EQ(other.KluczPacjenta(), key);
    EXPECT_EQ(TekstSurowy(*other.Pacjenci(), "NazwImie"), QStringLiteral("Żółkiewska Anna"));
}

// The checks before a save, on one patient: each case edits the row, answers the questions it
// expects and ends saved, refused with a message, or aborted by a No.
TEST_F(PacjenciTest, ChecksBeforeASave) {
    TdmPacjenci dm;
    const QString istniejacy = Nowy(dm, QStringLiteral("Istniejąca"), QStringLiteral("Ewa"));
    dm.PacjenciZapisz();
    const int istniejacyKlucz = dm.KluczPacjenta();

    KvnInteractionScope scope;
    // A new patient with an existing PESEL: Yes takes the existing one, nothing is saved.
    Nowy(dm, QStringLiteral("Duplikat"), QStringLiteral("Ewa"));
    Set(*dm.Pacjenci(), "PESEL", istniejacy);
    scope.Script().AnswerNext(true);
    EXPECT_THROW(dm.PacjenciZapisz(), EKvnAbort);
    EXPECT_EQ(dm.KluczPacjenta(), istniejacyKlucz);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE NAZWISKO = 'Duplikat'"), 0);
    // No goes on and ends on the uniqueness test.
    Nowy(dm, QStringLiteral("Duplikat"), QStringLiteral("Ewa"));
    Set(*dm.Pacjenci(), "PESEL", istniejacy);
    scope.Script().AnswerNext(false);
    try {
        dm.PacjenciZapisz();
        ADD_FAILURE() << "saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już Pesel : ") + istniejacy);
    }
    dm.PacjenciAnuluj();

    // Without a PESEL: born 150 days before the first of the month no question, 200 days asked.
    const QDate dzis = QDate::currentDate();
    const QDate pierwszy(dzis.year(), dzis.month(), 1);
    for (const int dni : {150, 200}) {
        scope.Script().Clear();
        Nowy(dm, QStringLiteral("Niemowlę"), QStringLiteral("Jan"));
        Set(*dm.Pacjenci(), "PESEL", QVariant());
        Set(*dm.Pacjenci(), "PLEC", QStringLiteral("M"));
        Set(*dm.Pacjenci(), "DATAURODZENIA", QDateTime(pierwszy.addDays(-dni), QTime()));
        if (dni == 150) {
            EXPECT_NO_THROW(dm.PacjenciZapisz());
            EXPECT_TRUE(scope.Script().Questions().isEmpty());
        } else {
            scope.Script().AnswerNext(false);
            EXPECT_THROW(dm.PacjenciZapisz(), EKvnAbort);
            EXPECT_TRUE(scope.Script().Questions().join(u' ').contains(
                QStringLiteral("Brak danych identyfikacyjnych")));
            dm.PacjenciAnuluj();
        }
    }

    // Territorial codes in the hospital: registered code alone passes, none fails, commune type 3 fails.
    dm.Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("SZPITAL"),
                                                          true);
    const struct {
        const char* adr;
        const char* msz;
        const char* error;
    } teryt[] = {
        {"1261011", "", nullptr},
        {"", "",
         "Brak/błedny kod terytorialny\n\rPrzy braku danych proszę wpisać siedem dziewiątek - 9999999"},
        {"1261013", "", "W kodzie terytorialnym nie może występować\n\rtyp gminy 3 - gmina miejsko-wiejska"},
        {"12610", "1261011",
         "Brak/błedny kod terytorialny\n\rPrzy braku danych proszę wpisać siedem dziewiątek - 9999999"},
    };
    for (const auto& c : teryt) {
        Nowy(dm, QStringLiteral("Szpitalny"), QStringLiteral("Adam"));
        Set(*dm.Pacjenci(), "ADRKODTERYT", QString::fromLatin1(c.adr));
        Set(*dm.Pacjenci(), "MSZKODTERYT", QString::fromLatin1(c.msz));
        if (!c.error) {
            EXPECT_NO_THROW(dm.PacjenciZapisz()) << c.adr;
            continue;
        }
        try {
            dm.PacjenciZapisz();
            ADD_FAILURE() << c.adr;
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.error)) << c.adr;
        }
        dm.PacjenciAnuluj();
    }
    dm.Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("SZPITAL"),
                                                          false);
}

TEST_F(PacjenciTest, PeselChangeWithNfzHistoryAndDeathWithOpenDeclarations) {
    TdmPacjenci dm;
    Nowy(dm, QStringLiteral("Historyczny"), QStringLiteral("Piotr"));
    dm.PacjenciZapisz();
    const int key = dm.KluczPacjenta();
    const QString nowy = Pesel(QDate(1980, 5, 17), 999, u'M');

    // Without NFZ history the PESEL changes without a question.
    KvnInteractionScope scope;
    dm.Pacjenci()->Edit();
    Set(*dm.Pacjenci(), "PESEL", nowy);
    EXPECT_NO_THROW(dm.PacjenciZapisz());
    EXPECT_TRUE(scope.Script().Questions().isEmpty());

    // With a visit sent to NFZ and ZmianaPesela 0 it is refused.
    Db().Exec("INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (:k, :p, 'W')", {900000 + key, key});
    dm.Pacjenci()->Edit();
    Set(*dm.Pacjenci(), "PESEL", Pesel(QDate(1980, 5, 17), 998, u'M'));
    EXPECT_THROW(dm.PacjenciZapisz(), EKvnError);
    dm.PacjenciAnuluj();

    // A death date with an open declaration asks to close it; Yes closes it on that day.
    dm.Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"),
                                                          true);
    Db().Exec(
        "INSERT INTO DeklaracjeNFZ (KLUCZ, PACJENT, LISTA, POCZATEK) VALUES (:k, :p, 'L', '2020-01-01')",
        {900000 + key, key});
    dm.SetKluczPacjenta(key);
    dm.Pacjenci()->Edit();
    Set(*dm.Pacjenci(), "DATAZGONU", QDateTime(QDate(2026, 3, 4), QTime()));
    scope.Script().AnswerNext(true);
    dm.PacjenciZapisz();
    EXPECT_EQ(Db().Select("SELECT KONIEC FROM DeklaracjeNFZ WHERE PACJENT = :p", {key}).toDate(),
              QDate(2026, 3, 4));
    // Editing a patient who already had a death date does not ask again.
    scope.Script().Clear();
    dm.Pacjenci()->Edit();
    Set(*dm.Pacjenci(), "UWAGI", QStringLiteral("x"));
    EXPECT_NO_THROW(dm.PacjenciZapisz());
    EXPECT_TRUE(scope.Script().Questions().isEmpty());
}

TEST_F(PacjenciTest, AgeShownForPrescriptions) {
    const QDate dzis(2026, 6, 15);
    const struct {
        QDate born;
        QDate today;
        const char* expected;
    } cases[] = {
        {QDate(2024, 6, 15), dzis, "Nowak Jan, lat 2"},
        {QDate(2024, 5, 15), dzis, "Nowak Jan, lat 2 + 1/12"},
        {QDate(2024, 6, 16), dzis, "Nowak Jan, lat 1 + 11/12"},
        {QDate(2008, 6, 15), dzis, "Nowak Jan, lat 18"},
        {QDate(2008, 5, 15), dzis, "Nowak Jan"},
        {QDate(2024, 2, 29), QDate(2026, 2, 28), "Nowak Jan, lat 1 + 11/12"},
        {QDate(2024, 2, 29), QDate(2026, 3, 1), "Nowak Jan, lat 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NazwiskoImieRecepta(QStringLiteral("Nowak Jan"), c.born, c.today),
                  QString::fromUtf8(c.expected))
            << c.born.toString(Qt::ISODate).toStdString();
}

TEST_F(PacjenciTest, PhonesKeepTheListTextAndGiveTheSmsNumber) {
    TdmPacjenci dm;
    dm.SynchronizacjaTelefonow = true;
    Nowy(dm, QStringLiteral("Telefoniczny"), QStringLiteral("Marek"));
    dm.PacjenciZapisz();
    const int key = dm.KluczPacjenta();
    TKvnClientDataSet& t = *dm.TelefonyPacjenta();
    // Numbers of other forms than nine digits are kept as foreign ones.
    const auto dodaj = [&](const char* numer, const char* sms, const char* aktualny = "T") {
        t.Append();
        Set(t, "TELEFON", QString::fromLatin1(numer));
        Set(t, "ZAGRANICZNY", QString::fromLatin1(std::strlen(numer) == 9 ? "N" : "T"));
        Set(t, "SMSY", QString::fromLatin1(sms));
        Set(t, "AKTUALNY", QString::fromLatin1(aktualny));
        t.Post();
    };
    dodaj("512345678", "T", "N"); // not current: in neither
    dodaj("612345679", "N");
    dodaj("612345680", "N");
    dodaj("612345681", "N");
    dodaj("612345682", "N"); // the text is 31 long before it: left out
    EXPECT_EQ(Db().Select("SELECT ADRTELEFON FROM Pacjenci WHERE KLUCZ = :k", {key}).toString(),
              QStringLiteral("612345679, 612345680, 61234568"));
    EXPECT_EQ(dm.TelefonSMS(), QString());
    dodaj("12345678", "T");   // eight digits: no SMS number
    dodaj("0612345678", "T"); // one leading 0 dropped
    EXPECT_EQ(dm.TelefonSMS(), QStringLiteral("612345678"));

    const struct {
        const char* numer;
        const char* zagraniczny;
        const char* error;
    } formaty[] = {{"48 612345678", "N", "Błędny numer telefonu"},
                   {"48 612345678", "T", nullptr},
                   {"+48612345678", "N", nullptr},
                   {"", "N", "Brak numeru telefonu"}};
    for (const auto& f : formaty) {
        t.Append();
        Set(t, "TELEFON", QString::fromLatin1(f.numer));
        Set(t, "ZAGRANICZNY", QString::fromLatin1(f.zagraniczny));
        if (f.error) {
            try {
                t.Post();
                ADD_FAILURE() << f.numer;
            } catch (const EKvnError& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(f.error));
            }
            t.Cancel();
        } else {
            EXPECT_NO_THROW(t.Post()) << f.numer;
        }
    }
}

TEST_F(PacjenciTest, AutomaticNumbersAreUniqueAndLegacyTextsHarmless) {
    program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("AutomatNrPacjenta"), true);
    Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (990001, 'Stary', 'Numer', 'A12')");
    TdmPacjenci dm;
    Zapisany(dm, QStringLiteral("Numerowany"), QStringLiteral("Jan"));
    const qint64 first = TekstSurowy(*dm.Pacjenci(), "NUMER").toLongLong();
    EXPECT_GT(first, 0);
    Zapisany(dm, QStringLiteral("Numerowany"), QStringLiteral("Adam"));
    EXPECT_EQ(TekstSurowy(*dm.Pacjenci(), "NUMER").toLongLong(), first + 1);

    // A typed number held by another patient is refused.
    KvnInteractionScope scope;
    Nowy(dm, QStringLiteral("Powtórka"), QStringLiteral("Jan"));
    Set(*dm.Pacjenci(), "NUMER", QStringLiteral(" %1 ").arg(first));
    try {
        dm.PacjenciZapisz();
        ADD_FAILURE() << "saved";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już numer : %1").arg(first));
    }
    dm.PacjenciAnuluj();
    // Past the checks (an import), the unique index still refuses it and nothing is stored.
    dm.ImportZZewnatrz = true;
    Nowy(dm, QStringLiteral("Powtórka"), QStringLiteral("Jan"));
    Set(*dm.Pacjenci(), "PLEC", QStringLiteral("M"));
    Set(*dm.Pacjenci(), "NUMER", QString::number(first));
    EXPECT_THROW(dm.PacjenciZapisz(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE NAZWISKO = 'Powtórka'"), 0);
    // Not a number: refused.
    dm.ImportZZewnatrz = false;
    dm.Pacjenci()->CancelUpdates();
    Nowy(dm, QStringLiteral("Literowy"), QStringLiteral("Jan"));
    Set(*dm.Pacjenci(), "NUMER", QStringLiteral("B7"));
    EXPECT_THROW(dm.PacjenciZapisz(), EKvnError);
    dm.PacjenciAnuluj();
}

// Two workstations save new patients at once: the second waits for the first one's numbering
// and gets the next number after its commit.
TEST_F(PacjenciTest, TwoWorkstationsGetDistinctNumbers) {
    program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("AutomatNrPacjenta"), true);
    TdmDataBase& first = *module;
    TdmDataBase second;
    ASSERT_TRUE(LoginSysdba(second, Db()).ok);
    TdmPacjenci a;
    TdmDataBase::SetGlobal(&second);
    TdmPacjenci b;
    Nowy(b, QStringLiteral("Drugi"), QStringLiteral("Jan"));
    TdmDataBase::SetGlobal(&first);

    first.StartTransaction();
    Nowy(a, QStringLiteral("Pierwszy"), QStringLiteral("Jan"));
    a.PacjenciZapisz();
    const qint64 numerA = TekstSurowy(*a.Pacjenci(), "NUMER").toLongLong();

    TdmDataBase::SetGlobal(&second);
    try {
        b.PacjenciZapisz();
        ADD_FAILURE() << "numbered beside an uncommitted number";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("innym stanowisku"))) << e.Message().toStdString();
    }
    TdmDataBase::SetGlobal(&first);
    first.CommitTransaction();

    TdmDataBase::SetGlobal(&second);
    b.PacjenciZapisz();
    EXPECT_EQ(TekstSurowy(*b.Pacjenci(), "NUMER").toLongLong(), numerA + 1);
    TdmDataBase::SetGlobal(&first);
}

TEST_F(PacjenciTest, ClinicNumbersPerClinic) {
    TdmPacjenci dm;
    const int p1 = Zapisany(dm, QStringLiteral("Poradniany"), QStringLiteral("Jan"));
    const int p2 = Zapisany(dm, QStringLiteral("Poradniany"), QStringLiteral("Adam"));
    const auto zapisz = [&](int pacjent, int zaklad, int numer) {
        dm.SetKluczPacjenta(pacjent);
        TKvnClientDataSet& r = *dm.PacjenciPoradni();
        if (!r.Active())
            r.QuickExecSQL({QStringLiteral("SELECT * FROM PacjenciPoradni WHERE Pacjent = :p")}, {pacjent});
        r.Append();
        Set(r, "ZAKLAD", 70000 + zaklad);
        if (numer > 0)
            Set(r, "NUMER", numer);
        dm.PacjenciPoradniZapisz();
        const int given = r.FieldByName(QStringLiteral("NUMER")).AsInteger();
        r.Close();
        return given;
    };
    EXPECT_EQ(zapisz(p1, 1, 0), 1);
    EXPECT_EQ(zapisz(p2, 1, 0), 2);
    try {
        zapisz(p2, 1, 1);
        ADD_FAILURE() << "a number of another patient of the clinic";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już podany numer pacjenta poradni"));
    }
    dm.PacjenciPoradni()->CancelUpdates();
    dm.PacjenciPoradni()->Close();
    EXPECT_EQ(zapisz(p2, 2, 1), 1);
    EXPECT_EQ(zapisz(p1, 1, 1), 1); // the patient's own number again
}

TEST_F(PacjenciTest, Search) {
    TdmPacjenci dm;
    for (const char* n : {"Łukasiewicz", "ŁUKASIEWICZ", "Łukowski"}) {
        Nowy(dm, QString::fromUtf8(n), QStringLiteral("Jan"));
        Set(*dm.Pacjenci(), "ADRULICA", QStringLiteral("Ogrodowa"));
        dm.PacjenciZapisz();
    }
    const int klucz = dm.KluczPacjenta();
    const QString pesel = TekstSurowy(*dm.Pacjenci(), "PESEL");
    const auto szukaj = [&](const QString& slowa, const QString& rodzaj = {}, const QString& wartosc = {}) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(slowa);
        o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(rodzaj);
        o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(wartosc);
        dm.PacjenciOtworz(o);
        return dm.Pacjenci()->Active() ? dm.Pacjenci()->RecordCount() : -1;
    };
    EXPECT_EQ(szukaj(QStringLiteral("łukasiew")), 2);
    EXPECT_EQ(szukaj(QStringLiteral("łuk jan ogr")), 3);
    EXPECT_EQ(szukaj(QStringLiteral("łuk jan lipowa")), 0);
    EXPECT_EQ(szukaj({}, QStringLiteral("KLUCZ"), QString::number(klucz)), 1);
    EXPECT_EQ(szukaj({}, QStringLiteral("pesel"), pesel.left(9) + QStringLiteral(";xyz")), 1);
    EXPECT_EQ(szukaj({}), -1);
    for (const char* telefon : {"600700800", "600700801"})
        Db().Exec("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON) VALUES (:k, 'C', :t)",
                  {klucz, QString::fromLatin1(telefon)});
    EXPECT_EQ(szukaj({}, QStringLiteral("TELEFON"), QStringLiteral("0070080")), 1);
    try {
        szukaj({}, QStringLiteral("KLUCZ = 0 OR 1"), QStringLiteral("1"));
        ADD_FAILURE() << "an unknown kind";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nieznany rodzaj wyszukiwania : KLUCZ = 0 OR 1"));
    }
    EXPECT_THROW(szukaj({}, QStringLiteral("DEKLARACJA"), QStringLiteral("abc")), EKvnError);
}

// A surname search lists the patients in the Polish order of their surnames and first names
// (capitals beside small letters, Ł after L, Ż after Z), each with its whole row, which
// the register edits and saves as after any other opening.
TEST_F(PacjenciTest, ASurnameSearchListsWholeRowsInThePolishOrder) {
    TdmPacjenci dm;
    const struct {
        const char* nazwisko;
        const char* imie;
    } pacjenci[] = {
        {"Kowal", "Żaneta"}, {"Kóska", "Jan"},   {"Kołek", "Jan"},   {"Kowal", "Lucyna"}, {"Kolano", "Piotr"},
        {"Komar", "Ewa"},    {"KOLANO", "Adam"}, {"Kowal", "Zofia"}, {"Kowal", "Łucja"},  {"Nowak", "Jan"},
    };
    QHash<int, QString> nasi;
    for (const auto& p : pacjenci) {
        const int klucz = Zapisany(dm, QString::fromUtf8(p.nazwisko), QString::fromUtf8(p.imie));
        nasi.insert(klucz, QString::fromUtf8(p.nazwisko) + u' ' + QString::fromUtf8(p.imie));
    }
    const auto szukaj = [&](const QString& slowa) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(slowa);
        dm.PacjenciOtworz(o);
        QStringList found;
        KvnDataSet& d = *dm.Pacjenci();
        for (d.First(); !d.Eof(); d.Next()) {
            const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            if (!nasi.contains(klucz))
                continue;
            EXPECT_EQ(TekstSurowy(d, "NAZWISKO") + u' ' + TekstSurowy(d, "IMIE"), nasi.value(klucz));
            // The whole row: a column the list does not show.
            EXPECT_EQ(TekstSurowy(d, "PESEL").size(), 11) << klucz;
            found << nasi.value(klucz);
        }
        return found;
    };
    EXPECT_EQ(szukaj(QStringLiteral("ko")),
              QStringList({"KOLANO Adam", "Kolano Piotr", "Kołek Jan", "Komar Ewa", "Kowal Lucyna",
                           "Kowal Łucja", "Kowal Zofia", "Kowal Żaneta"}));
    EXPECT_EQ(szukaj(QStringLiteral("kó")), QStringList({"Kóska Jan"}));
    EXPECT_EQ(szukaj(QStringLiteral("kowal ż")), QStringList({"Kowal Żaneta"}));
    EXPECT_EQ(szukaj(QStringLiteral("ryś")), QStringList());

    const int komar = nasi.key(QStringLiteral("Komar Ewa"));
    szukaj(QStringLiteral("komar ewa"));
    KvnDataSet& d = *dm.Pacjenci();
    for (d.First(); !d.Eof() && d.FieldByName(QStringLiteral("KLUCZ")).AsInteger() != komar;)
        d.Next();
    ASSERT_FALSE(d.Eof());
    d.Edit();
    Set(d, "ADRULICA", QStringLiteral("Źródlana"));
    dm.PacjenciZapisz();
    EXPECT_EQ(Db().Select("SELECT ADRULICA FROM Pacjenci WHERE KLUCZ = :k", {komar}).toString(),
              QStringLiteral("Źródlana"));
}

// A search lists only the columns the look-up shows; a found row being changed is read whole
// first, as the database holds it then, and the list stays as it was found. A row that went
// from the list on another workstation is not edited in its place.
TEST_F(PacjenciTest, AFoundRowIsReadWholeBeforeItChanges) {
    TdmPacjenci dm;
    const QDate urodzona(1975, 3, 9);
    std::vector<int> klucze;
    for (const char* imie : {"Alicja", "Beata", "Celina"}) {
        Nowy(dm, QStringLiteral("Całościowa"), QString::fromLatin1(imie), urodzona);
        Set(*dm.Pacjenci(), "MIEJSCEURODZ", QStringLiteral("Gniezno"));
        dm.PacjenciZapisz();
        klucze.push_back(dm.KluczPacjenta());
    }
    const auto szukaj = [&] {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("NazwiskoImie"))->SetAsString(QStringLiteral("całościowa"));
        dm.PacjenciOtworz(o);
    };
    const auto lista = [&] {
        std::vector<int> found;
        KvnDataSet& d = *dm.Pacjenci();
        for (d.First(); !d.Eof(); d.Next())
            found.push_back(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        return found;
    };
    const auto naWierszu = [&](int klucz) {
        ASSERT_TRUE(dm.Pacjenci()->Locate(QStringLiteral("KLUCZ"), klucz));
    };

    szukaj();
    ASSERT_EQ(lista(), klucze);
    // Another workstation changes a column the list does not read, after the search.
    Db().Exec("UPDATE Pacjenci SET MIEJSCEURODZ = 'Września' WHERE KLUCZ = :k", {klucze.at(1)});
    naWierszu(klucze.at(1));
    KvnDataSet& d = *dm.Pacjenci();
    d.Edit();
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucze.at(1));
    EXPECT_EQ(TekstSurowy(d, "MIEJSCEURODZ"), QStringLiteral("Września"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("DATAURODZENIA")).AsDateTime().date(), urodzona);
    EXPECT_EQ(d.FieldByName(QStringLiteral("OpisUrodzenia")).AsString().left(8), QStringLiteral("Września"));
    Set(d, "MIEJSCEURODZ", QStringLiteral("Kalisz"));
    dm.PacjenciZapisz();
    EXPECT_EQ(lista(), klucze);
    const auto miejsce = [&](int klucz) {
        return Db()
            .Select("SELECT MIEJSCEURODZ FROM Pacjenci WHERE KLUCZ = :k", {klucz})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(miejsce(klucze.at(0)), QStringLiteral("Gniezno"));
    EXPECT_EQ(miejsce(klucze.at(1)), QStringLiteral("Kalisz"));
    EXPECT_EQ(miejsce(klucze.at(2)), QStringLiteral("Gniezno"));

    // The last one is removed elsewhere while listed: its edit is refused, no other row takes it.
    szukaj();
    Db().Exec("DELETE FROM Pacjenci WHERE KLUCZ = :k", {klucze.at(2)});
    naWierszu(klucze.at(2));
    try {
        d.Edit();
        ADD_FAILURE() << "a row removed elsewhere was edited";
    } catch (const EKvnError& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("Pacjenta zmieniono lub usunięto na innym stanowisku, wyszukaj go ponownie"));
    }
    EXPECT_EQ(d.State(), KvnDataSetState::Browse);
    EXPECT_EQ(miejsce(klucze.at(0)), QStringLiteral("Gniezno"));
    EXPECT_EQ(miejsce(klucze.at(1)), QStringLiteral("Kalisz"));
}

// The phone search narrows the phones by their four-character pieces: whatever the phones went
// through, it must find the patients a plain test of every phone finds.
TEST_F(PacjenciTest, PhoneSearchFindsWhatEveryPhoneTestedFinds) {
    TdmPacjenci dm;
    const int a = Zapisany(dm, QStringLiteral("Telefonowa"), QStringLiteral("Anna"));
    const int b = Zapisany(dm, QStringLiteral("Telefonowy"), QStringLiteral("Bartosz"));
    const int c = Zapisany(dm, QStringLiteral("Telefonowy"), QStringLiteral("Cezary"));
    const int d = Zapisany(dm, QStringLiteral("Telefonowa"), QStringLiteral("Dorota"));
    const auto dodaj = [&](int klucz, const char* typ, const char* telefon) {
        Db().Exec("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON) VALUES (:k, :t, :n)",
                  {klucz, QString::fromLatin1(typ), QString::fromLatin1(telefon)});
    };
    dodaj(a, "C", "600123412");
    dodaj(a, "C", "512341234"); // "1234" twice, and shared with the first phone
    dodaj(b, "C", "+48601234999");
    dodaj(c, "C", "700800900");
    dodaj(d, "C", "123400000");
    dodaj(d, "F", "661234661"); // another owner kind: not a patient's phone until it turns one
    dodaj(c, "C", "987");       // shorter than a piece
    Db().Exec("DELETE FROM Telefony WHERE TELEFON = '512341234'");
    Db().Exec("UPDATE Telefony SET TELEFON = '700812349' WHERE TELEFON = '700800900'");
    Db().Exec("DELETE FROM Telefony WHERE TELEFON = '123400000'");
    Db().Exec("UPDATE Telefony SET TYPDOTYCZY = 'C' WHERE TELEFON = '661234661'");
    Db().Exec("UPDATE Telefony SET DOTYCZY = :b WHERE TELEFON = '987'", {b});
    Db().Exec("UPDATE Telefony SET SMSY = 'T' WHERE TELEFON = '600123412'");

    const auto klucze = [](QString lista) {
        QStringList sorted = lista.split(u',', Qt::SkipEmptyParts);
        std::sort(sorted.begin(), sorted.end());
        return sorted.join(u',');
    };
    const auto szukaj = [&](const QString& wartosc) {
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("SZUKANIE"));
        o.FieldByName(QStringLiteral("Rodzaj"))->SetAsString(QStringLiteral("TELEFON"));
        o.FieldByName(QStringLiteral("Pozostale"))->SetAsString(wartosc);
        dm.PacjenciOtworz(o);
        QStringList found;
        KvnDataSet& p = *dm.Pacjenci();
        for (p.First(); !p.Eof(); p.Next())
            found << p.FieldByName(QStringLiteral("KLUCZ")).AsString();
        return klucze(found.join(u','));
    };
    const auto kazdyTelefon = [&](const QString& wartosc) {
        return klucze(Db().Select("SELECT LIST(DISTINCT P.KLUCZ) FROM Pacjenci P JOIN Telefony T ON "
                                  "T.DOTYCZY = P.KLUCZ AND T.TYPDOTYCZY = 'C' WHERE P.KLUCZ <> 0 AND "
                                  "T.TELEFON CONTAINING :v",
                                  {wartosc})
                          .toString());
    };
    const struct {
        const char* wartosc;
        std::vector<int> nasi; // the patients of this test among those found
    } przypadki[] = {
        {"1234", {a, b, c, d}},  {"2341", {a}}, {"12349", {b, c}}, {"4123", {}}, // the last one's phone went
        {"+4860", {b}},          {"0080", {}},  {"987", {b}},      {"34", {a, b, c, d}}, {"6612346", {d}},
        {"1234 ", {a, b, c, d}}, {"0900", {}},
    };
    for (const auto& przypadek : przypadki) {
        const QString wartosc = QString::fromLatin1(przypadek.wartosc);
        const QString znalezione = szukaj(wartosc);
        EXPECT_EQ(znalezione, kazdyTelefon(wartosc.trimmed())) << przypadek.wartosc;
        QStringList nasi;
        for (const QString& klucz : znalezione.split(u',', Qt::SkipEmptyParts))
            if (QList<int>{a, b, c, d}.contains(klucz.toInt()))
                nasi << klucz;
        QStringList oczekiwani;
        for (int klucz : przypadek.nasi)
            oczekiwani << QString::number(klucz);
        EXPECT_EQ(klucze(nasi.join(u',')), klucze(oczekiwani.join(u','))) << przypadek.wartosc;
    }
    // No piece outlives its phone: one row per place of every patient's phone.
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM Telefony_fragmenty"),
        Db().Count("SELECT COALESCE(SUM(CHAR_LENGTH(TELEFON) - 3), 0) FROM Telefony WHERE TYPDOTYCZY = 'C' "
                   "AND DOTYCZY IS NOT NULL AND CHAR_LENGTH(TELEFON) >= 4"));
}

TEST_F(PacjenciTest, BookingListShowsAPatientOncePerBooking) {
    TdmPacjenci dm;
    const int key = Zapisany(dm, QStringLiteral("Umówiony"), QStringLiteral("Jan"));
    const QDate dzien(2026, 9, 1);
    for (int i = 0; i < 2; ++i)
        Db().Exec("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY) VALUES (:k, :p, 'B', 'D', :n)",
                  {880000 + key * 2 + i, key, QDateTime(dzien, QTime(9 + i, 0))});
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("SMSMAIL"));
    o.FieldByName(QStringLiteral("SMSMailUwzgledniajKolejki"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("SMSMailDataPocz"))->SetAsDateTime(QDateTime(dzien, QTime()));
    o.FieldByName(QStringLiteral("SMSMailDataKon"))->SetAsDateTime(QDateTime(dzien, QTime()));
    dm.PacjenciOtworz(o);
    ASSERT_EQ(dm.Pacjenci()->RecordCount(), 2);
    dm.Pacjenci()->First();
    EXPECT_EQ(dm.Pacjenci()->FieldByName(QStringLiteral("Zl_na_kiedy")).AsDateTime(),
              QDateTime(dzien, QTime(9, 0)));
    dm.Pacjenci()->Next();
    EXPECT_EQ(dm.Pacjenci()->FieldByName(QStringLiteral("Zl_na_kiedy")).AsDateTime(),
              QDateTime(dzien, QTime(10, 0)));
    // The next opening makes the list fields calculated again.
    dm.PacjenciWyczysc();
    dm.SetKluczPacjenta(key);
    EXPECT_EQ(dm.Pacjenci()->FieldByName(QStringLiteral("Zl_na_kiedy")).FieldKind(),
              KvnFieldKind::Calculated);
}

// The calculated fields of the medical context: declarations with their carer, packages, the
// portal password state and the insurance status text.
TEST_F(PacjenciTest, CalculatedFieldsOfTheMedicalContext) {
    program->Variables.WriteAsBoolean(QStringLiteral("Firma"), QStringLiteral("POZ"), true);
    TdmPacjenci dm;
    Nowy(dm, QStringLiteral("Deklarowany"), QStringLiteral("Jan"));
    Set(*dm.Pacjenci(), "PESEL", QVariant());
    Set(*dm.Pacjenci(), "PLEC", QStringLiteral("M"));
    Set(*dm.Pacjenci(), "NUMER", QStringLiteral("D%1").arg(dm.KluczPacjenta()));
    Set(*dm.Pacjenci(), "IHASLO", QStringLiteral("!!!!!!!!!"));
    dm.PacjenciZapisz();
    const int key = dm.KluczPacjenta();
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, AKTYWNA) VALUES (:k, 'Opiekuńska', 'Ewa', 'N')",
              {key});
    Db().Exec(
        "INSERT INTO DeklaracjeNFZ (KLUCZ, PACJENT, LISTA, POCZATEK, OPIEKUN, SAUWAGI) VALUES (:k, :p, 'L', "
        "'2020-02-03', :o, 'T')",
        {880000 + key, key, key});
    Db().Exec("INSERT INTO DeklaracjeNFZ (KLUCZ, PACJENT, LISTA, POCZATEK, KONIEC) VALUES (:k, :p, 'P', "
              "'2020-01-01', "
              "'2021-01-01')",
              {880001 + key, key});
    Db().Exec("INSERT INTO UmowyStale (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (:k, 1, 77, '2020-01-01')",
              {key});
    Db().Exec("INSERT INTO PakietyUmowy (UMOWA, WERSJA, IDENT) VALUES (:k, 1, 'ZLOTY')", {key});
    Db().Exec("INSERT INTO PakietyPacjentow (PACJENT, PAKIET, FIRMA, DATA_OD) VALUES (:p, 'ZLOTY', 77, "
              "'2020-01-01')",
              {key});

    TKvnParamList& stan = dm.Pacjenci()->KvnDataSetCustomState();
    stan.WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"), true);
    stan.WriteAsBoolean(QStringLiteral("DODSTAN"), QStringLiteral("PRZYCHODNIA"), true);
    stan.WriteAsBoolean(QStringLiteral("PRAWA"), QStringLiteral("IPACJENT"), true);
    dm.PacjenciWyczysc();
    dm.SetKluczPacjenta(key);
    KvnDataSet& d = *dm.Pacjenci();
    EXPECT_EQ(TekstSurowy(d, "DeklaracjaLekarzaOpis"), QStringLiteral("Opiekuńska Ewa"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("DeklaracjaLekarzaData")).AsDateTime().date(), QDate(2020, 2, 3));
    EXPECT_EQ(TekstSurowy(d, "DeklaracjaPielegniarkiOpis"), QString());
    EXPECT_EQ(d.FieldByName(QStringLiteral("IloscDeklaracji")).AsInteger(), 1);
    EXPECT_EQ(TekstSurowy(d, "wPOZ"), QStringLiteral("Tak"));
    EXPECT_TRUE(d.FieldByName(QStringLiteral("SaUwagiDeklaracji")).AsBoolean());
    EXPECT_TRUE(d.FieldByName(QStringLiteral("NieaktywnyOpiekun")).AsBoolean());
    EXPECT_TRUE(d.FieldByName(QStringLiteral("SaPakiety")).AsBoolean());
    EXPECT_EQ(TekstSurowy(d, "iLoginHaslo"), QStringLiteral("Hasło zablokowane"));
    EXPECT_EQ(TekstSurowy(d, "Opis_cwu"), QStringLiteral("Brak Pesel"));
    EXPECT_EQ(TekstSurowy(d, "PoprawnyPesel"), QString());
    EXPECT_EQ(TekstSurowy(d, "NazwiskoImieRecepta"), QStringLiteral("Deklarowany Jan"));

    // Eight exclamation marks are a declared password; at the registration look-up only the count.
    Db().Exec("UPDATE Pacjenci SET IHASLO = '!!!!!!!!' WHERE KLUCZ = :k", {key});
    stan.WriteAsBoolean(QStringLiteral("DODSTAN"), QStringLiteral("PRZYCHODNIA"), false);
    stan.WriteAsBoolean(QStringLiteral("DODSTAN"), QStringLiteral("SZUKANIEPRZYCHODNIA"), true);
    dm.PacjenciWyczysc();
    dm.SetKluczPacjenta(key);
    EXPECT_EQ(TekstSurowy(d, "iLoginHaslo"), QStringLiteral("Hasło zadeklarowano"));
    EXPECT_EQ(TekstSurowy(d, "wPOZ"), QStringLiteral("L"));
    EXPECT_EQ(TekstSurowy(d, "DeklaracjaLekarzaOpis"), QString());
}

// A patient used elsewhere stays with his phones; an unused one goes with them.
TEST_F(PacjenciTest, DeletingAPatient) {
    TdmPacjenci dm;
    const int uzywany = Zapisany(dm, QStringLiteral("Leczony"), QStringLiteral("Jan"));
    const int wolny = Zapisany(dm, QStringLiteral("Wolny"), QStringLiteral("Jan"));
    for (const int key : {uzywany, wolny})
        Db().Exec("INSERT INTO Telefony (DOTYCZY, TYPDOTYCZY, TELEFON) VALUES (:k, 'C', '600100200')", {key});
    Db().Exec("INSERT INTO Pobyty (KLUCZ, PACJENT) VALUES (:k, :p)", {uzywany, uzywany});
    const auto telefony = [&](int key) {
        return Db().Count("SELECT COUNT(*) FROM Telefony WHERE TYPDOTYCZY = 'C' AND DOTYCZY = :k", {key});
    };
    dm.SetKluczPacjenta(uzywany);
    EXPECT_THROW(dm.PacjenciUsun(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE KLUCZ = :k", {uzywany}), 1);
    EXPECT_EQ(telefony(uzywany), 1);
    EXPECT_EQ(dm.KluczPacjenta(), 0);
    dm.SetKluczPacjenta(wolny);
    dm.PacjenciUsun();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE KLUCZ = :k", {wolny}), 0);
    EXPECT_EQ(telefony(wolny), 0);
}

// The satellites' defaults and calculated fields, and the snapshot.
TEST_F(PacjenciTest, SatelliteRecordsAndTheSnapshot) {
    TdmPacjenci dm;
    dm.SynchronizacjaTelefonow = true;
    const int key = Zapisany(dm, QStringLiteral("Mierzony"), QStringLiteral("Jan"));
    dm.SetKluczPacjenta(key);

    dm.KopiujDanePacjenta();
    EXPECT_EQ(dm.KopiaPacjentow()->RecordCount(), 1);
    EXPECT_EQ(TekstSurowy(*dm.KopiaPacjentow(), "NAZWISKO"), QStringLiteral("Mierzony"));
    EXPECT_EQ(TekstSurowy(*dm.KopiaPacjentow(), "NazwImie"), QStringLiteral("Mierzony Jan"));
    EXPECT_EQ(dm.KopiaPacjentow()->FindField(QStringLiteral("STUDENT")), nullptr);

    Db().Exec("INSERT INTO Pomiary_pacjentow (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE) VALUES (:k, 1, "
              ":p, :c, 'MSA', "
              "'{\"masa\": 80, \"wzrost\": \"200\"}')",
              {key, key, QDateTime(QDate(2026, 1, 5), QTime(8, 0))});
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("PoczatekPomiarow"))->SetAsDateTime(QDateTime(QDate(2026, 1, 5), QTime()));
    o.FieldByName(QStringLiteral("KoniecPomiarow"))->SetAsDateTime(QDateTime(QDate(2026, 1, 5), QTime()));
    dm.PomiaryOtworz(o);
    ASSERT_EQ(dm.PomiaryPacjentow()->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(dm.PomiaryPacjentow()->FieldByName(QStringLiteral("BMI")).AsFloat(), 20.0);
    EXPECT_EQ(TekstSurowy(*dm.PomiaryPacjentow(), "KtoUtworzyl"), QStringLiteral("Pac"));

    dm.WydanieDokAppend();
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(dm.WydanieDok()->FieldByName(QStringLiteral("OKRES_OD")).AsDateTime().date(),
              dzis.addDays(-90));
    EXPECT_EQ(dm.WydanieDok()->FieldByName(QStringLiteral("LP")).AsInteger(), 1);
    dm.WydanieDokZapisz();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI WHERE PACJENT = :p", {key}), 1);

    KvnInteractionScope scope;
    TKvnClientDataSet& u = *dm.UprawnieniaDodPacjenta();
    u.Append();
    Set(u, "UPRAWNIENIE_PO", QStringLiteral("C"));
    Set(u, "DOK_PO_NAZWA", QStringLiteral("Legitymacja"));
    Set(u, "DOK_PO_DATA_WYST", QDateTime(QDate(2025, 1, 1), QTime()));
    EXPECT_THROW(u.Post(), EKvnError);
    Set(u, "UPRAWNIENIE_PO", QStringLiteral("IW"));
    u.Post();
    u.Append();
    Set(u, "UPRAWNIENIE_PO", QStringLiteral("IW"));
    Set(u, "DOK_PO_NAZWA", QStringLiteral("Legitymacja"));
    Set(u, "DOK_PO_DATA_WYST", QDateTime(QDate(2025, 1, 1), QTime()));
    try {
        u.Post();
        ADD_FAILURE() << "a second entitlement of the same code";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Istnieje już takie uprawnienie dla pacjenta"));
    }
    u.Cancel();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Uprawnienia_dodatkowe WHERE PACJENT = :p", {key}), 1);
}

} // namespace
