#include "sickleave/dZUS_2020.h"
#include "sickleave/dZwolnienia.h"
#include "sickleave/fZwolnienia.h"
#include "sickleave/pZwolnienia.h"

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "reports/KvnReport.h"
#include "reports/engine/RptReport.h"
#include "sickleave/tests/PolaczenieZUS.h"
#include "signing/dXMLSecure.h"
#include "signing/tests/SigningTestBed.h"
#include "testsupport/net/FakeZusService.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBComboBox.h"

#include <QLineEdit>
#include <QTemporaryFile>
#include <QTest>
#include <cstdlib>

namespace {

constexpr int kLekarz = 731;

// The sick-leave window of a ward over the stay object, with the storage module registered in
// it as the programs register theirs. The clock stands on 15 January 2026; the stay began on the
// 10th and has not ended.
class OknoZwolnienTest : public SzpitalTest {
protected:
    static void SetUpTestSuite() {
        SzpitalTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (:k, 'Nowak', "
                           "'Ewa', '1234567')"),
            {kLekarz});
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        program->UserId = QStringLiteral("SYSDBA");
        for (const char* tabela :
             {"Dokumenty_zwolnienia", "Wysylka_zwolnienia", "Platnicy_zwolnienia", "Zwolnienia"})
            Db().Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET UBEZPIECZENIE = NULL, UBEZPIECZYCIEL = NULL, "
                                 "DATAURODZENIA = NULL, DANE = NULL"));
        obj->SetZaklad(kOddzial);
        pobyt = NowyPobyt(kPrzyjecie);
        Otworz(pobyt);
        obj->dmPacjenci()->PacjenciOtworz(kPacjent);
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(kPrzyjecie);
        dm = std::make_unique<TdmZwolnienia>();
        dm->objDaneWizyty = obj.get();
        dm->Pacjenci = obj->dmPacjenci()->Pacjenci();
        dm->Lekarz = kLekarz;
        obj->SetKvnObject(QStringLiteral("dmZwolnienia"), dm.get());
    }

    void TearDown() override {
        delete okno.data();
        obj->SetKvnObject(QStringLiteral("dmZwolnienia"), static_cast<QObject*>(nullptr));
        dm.reset();
        SzpitalTest::TearDown();
    }

    TfrmZwolnienia& Okno() {
        OpenForm(okno, {.Args = {QStringLiteral("O"), kOddzial, QStringLiteral("Oddział")},
                        .ParamObject = obj.get(),
                        .ZakladOrg = kOddzial,
                        .NazwaZakladuOrg = QStringLiteral("Oddział")});
        Stany();
        return *okno;
    }
    void Stany() { okno->ActionList()->UpdateFormState(true, true); }
    void Wykonaj(QAction* a) {
        Stany();
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
        Stany();
    }

    KvnDataSet& Z() { return *dm->Zwolnienia(); }
    QString Tekst(const char* pole) {
        return Z().FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
    }
    QDateTime Data(const char* pole) { return Z().FieldByName(QString::fromLatin1(pole)).AsDateTime(); }
    TKvnOpenDataField& Wartosc(const char* nazwa) { return *obj->FieldByName(QString::fromLatin1(nazwa)); }
    int Zapisane() { return Select(QStringLiteral("SELECT COUNT(*) FROM Zwolnienia")).toInt(); }
    QStringList Komunikaty() { return interakcja.Script().Messages(); }

    const QDateTime kPrzyjecie = Chwila(2026, 1, 10, 8);
    KvnClockScope zegar{Chwila(2026, 1, 15, 10)};
    KvnInteractionScope interakcja;
    std::unique_ptr<TdmZwolnienia> dm;
    QPointer<TfrmZwolnienia> okno;
    int pobyt = 0;
};

TEST_F(OknoZwolnienTest, ANewCertificateOfAStayWithoutItsEndRunsFromAdmissionToTodayAndIsSaved) {
    TfrmZwolnienia& o = Okno();
    Wykonaj(o.actNowe);
    ASSERT_EQ(Z().State(), KvnDataSetState::Insert);
    EXPECT_EQ(Tekst("SZPITAL"), QStringLiteral("1"));
    EXPECT_EQ(Data("SZPITALOD"), kPrzyjecie);
    EXPECT_EQ(Data("SZPITALDO"), Chwila(2026, 1, 15, 0));
    EXPECT_EQ(Data("ODDNIA"), kPrzyjecie);
    EXPECT_EQ(Tekst("TRYB"), QStringLiteral("B"));
    EXPECT_EQ(Tekst("UBEZPIECZONY"), QStringLiteral("1"));
    EXPECT_EQ(Z().FieldByName(QStringLiteral("DLAKOGO")).AsInteger(), kPacjent);
    EXPECT_TRUE(o.GetFormState(QStringLiteral("EDIT")));
    EXPECT_FALSE(o.actNowe->isEnabled());

    Wykonaj(o.actZapisz);
    EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(Select(QStringLiteral("SELECT LP FROM Zwolnienia WHERE POBYT = :p"), {pobyt}).toInt(), 1);
    EXPECT_TRUE(o.GetFormState(QStringLiteral("BIEZACEZWOLNIENIE")));
    EXPECT_TRUE(o.actUsun->isEnabled());
}

// The disease code comes from the stay's main diagnosis, cut to the statistical code the
// certificate holds (a full ICD-10 code is longer), and is saved in upper case.
TEST_F(OknoZwolnienTest, TheStaysDiagnosisGivesTheDiseaseCodeOfANewCertificate) {
    KvnDataSet ruch;
    ruch.AddField(QStringLiteral("CHOROBAZAS1"), KvnFieldType::String, 6);
    ruch.CreateDataSet();
    const struct {
        const char* diagnoza;
        const char* kod;
    } cases[] = {{"I21.9", "I21"}, {"i10", "I10"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagnoza);
        Db().Exec(QStringLiteral("DELETE FROM Zwolnienia"));
        ruch.Close();
        ruch.Open();
        ruch.Append();
        ruch.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QString::fromLatin1(c.diagnoza));
        ruch.Post();
        obj->SetKvnObject(QStringLiteral("Choroba"), &ruch.FieldByName(QStringLiteral("CHOROBAZAS1")));
        TfrmZwolnienia& o = Okno();
        Wykonaj(o.actNowe);
        Wykonaj(o.actZapisz);
        EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
        EXPECT_EQ(Select(QStringLiteral("SELECT COALESCE(CHOROBA, '') FROM Zwolnienia")).toString().trimmed(),
                  QString::fromLatin1(c.kod));
        delete okno.data();
    }
    obj->SetKvnObject(QStringLiteral("Choroba"), static_cast<QObject*>(nullptr));
}

// The code is typed as a letter and two digits, the letter in upper case; no more signs are
// taken. A certificate for the insured person himself goes to ZUS only with a code.
TEST_F(OknoZwolnienTest, TheDiseaseCodeIsTypedAsALetterAndTwoDigitsAndZusDataNeedIt) {
    TfrmZwolnienia& o = Okno();
    Wykonaj(o.actNowe);
    auto* kod = o.findChild<QLineEdit*>(QStringLiteral("eCHOROBA"));
    ASSERT_TRUE(kod);
    ASSERT_FALSE(kod->isReadOnly());
    const struct {
        const char* wpisane;
        const char* kod;
    } cases[] = {{"j069", "J06"}, {"I10", "I10"}, {"k29x", "K29"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wpisane);
        kod->selectAll();
        kod->del();
        kod->setCursorPosition(0);
        QTest::keyClicks(kod, QString::fromLatin1(c.wpisane));
        EXPECT_EQ(kod->text().trimmed(), QString::fromLatin1(c.kod));
    }
    kod->selectAll();
    kod->del();
    Wykonaj(o.actZapisz);
    EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_TRUE(Select(QStringLiteral("SELECT CHOROBA FROM Zwolnienia")).toString().trimmed().isEmpty());
    Wykonaj(o.actUtworzDaneWysylki);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Brak kodu choroby")});
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Platnicy_zwolnienia")).toInt(), 0);
}

// A patient insured as a family member: the certificate is for the insuring person, whose
// workplace becomes its payer; the relationship follows the patient's age.
TEST_F(OknoZwolnienTest, AFamilyMembersCertificateIsForTheInsuringPersonByTheAge) {
    Db().Exec(
        QStringLiteral("UPDATE Pacjenci SET DANE = :d WHERE KLUCZ = :k"),
        {QStringLiteral("[MiejscePracy]\r\nFrm_NIP=123-456-32 18\r\nFrm_nazwa=Huta Łabędy\r\n"), kInny});
    const struct {
        int lata;
        const char* krewny;
    } przypadki[] = {{18, "1"}, {19, "2"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.lata);
        const QDate urodzony = QDate::currentDate().addYears(-p.lata).addDays(-10);
        Db().Exec(
            QStringLiteral("UPDATE Pacjenci SET UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = :u, DATAURODZENIA = :d "
                           "WHERE KLUCZ = :k"),
            {kInny, urodzony, kPacjent});
        obj->dmPacjenci()->Pacjenci()->Refresh();
        TfrmZwolnienia& o = Okno();
        Wykonaj(o.actNowe);
        EXPECT_EQ(Z().FieldByName(QStringLiteral("DLAKOGO")).AsInteger(), kInny);
        EXPECT_EQ(Tekst("KREWNY"), QString::fromLatin1(p.krewny));
        EXPECT_EQ(Tekst("WSKAZANIA"), QStringLiteral("2"));
        EXPECT_EQ(Tekst("PLT_NIP"), QStringLiteral("1234563218"));
        EXPECT_EQ(Tekst("PLT_NIP_TYP"), QStringLiteral("0"));
        EXPECT_EQ(Tekst("PLT_NAZWA"), QStringLiteral("Huta Łabędy"));
        Wykonaj(o.actAnuluj);
    }
    EXPECT_EQ(Zapisane(), 0);
}

TEST_F(OknoZwolnienTest, WithoutADoctorNothingIsAppended) {
    dm->Lekarz = 0;
    TfrmZwolnienia& o = Okno();
    EXPECT_FALSE(o.GetFormState(QStringLiteral("JESTLEKARZ")));
    Wykonaj(o.actNowe);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Brak danych o lekarzu")});
    EXPECT_FALSE(o.GetFormState(QStringLiteral("EDIT")));
    EXPECT_EQ(Zapisane(), 0);
}

// A period that leaves out the admission day would hide the new certificate.
TEST_F(OknoZwolnienTest, APeriodWithoutTheStayDateSwitchesToTheCurrentStayForANewCertificate) {
    Wartosc("WarunkiZwolnienPacjenta").SetAsInteger(2);
    Wartosc("DataOdZwolnienPacjenta").SetAsDateTime(Chwila(2026, 1, 12, 0));
    Wartosc("DataDoZwolnienPacjenta").SetAsDateTime(Chwila(2026, 1, 14, 0));
    TfrmZwolnienia& o = Okno();
    ASSERT_EQ(o.rgWarunki->ItemIndex(), 2);
    EXPECT_TRUE(o.dOd->isVisibleTo(&o));
    Wykonaj(o.actNowe);
    EXPECT_EQ(Wartosc("WarunkiZwolnienPacjenta").AsInteger(), 0);
    EXPECT_EQ(o.rgWarunki->ItemIndex(), 0);
    EXPECT_FALSE(o.dOd->isVisibleTo(&o));
    EXPECT_EQ(Z().State(), KvnDataSetState::Insert);
}

// Unregistering the filter's controls leaves zeros in the context: the window writes the filter
// back as it goes, so the next opening shows it again.
TEST_F(OknoZwolnienTest, TheFilterOfOneOpeningIsTheFilterOfTheNext) {
    Okno();
    Wartosc("WarunkiZwolnienPacjenta").SetAsInteger(2);
    Wartosc("DataOdZwolnienPacjenta").SetAsDateTime(Chwila(2026, 1, 2, 0));
    Wartosc("DataDoZwolnienPacjenta").SetAsDateTime(Chwila(2026, 1, 20, 0));
    Wartosc("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(true);
    ASSERT_TRUE(okno->cbTylkoZakladu->isChecked());
    delete okno.data();
    EXPECT_EQ(Wartosc("DataOdZwolnienPacjenta").AsDateTime(), Chwila(2026, 1, 2, 0));
    EXPECT_TRUE(Wartosc("TylkoZwolnieniaBiezacegoZakladu").AsBoolean());

    TfrmZwolnienia& o = Okno();
    EXPECT_EQ(o.rgWarunki->ItemIndex(), 2);
    EXPECT_EQ(o.dOd->date(), QDate(2026, 1, 2));
    EXPECT_EQ(o.dDo->date(), QDate(2026, 1, 20));
    EXPECT_TRUE(o.cbTylkoZakladu->isChecked());
    EXPECT_EQ(o.cbTylkoZakladu->text(), QStringLiteral("Tylko z bieżącego oddziału"));
}

// A certificate of another stay of the patient is listed under "Wszystko" but cannot be edited,
// deleted or printed here.
TEST_F(OknoZwolnienTest, AnotherStaysCertificateIsListedButNotEditable) {
    Db().Exec(QStringLiteral(
                  "INSERT INTO Zwolnienia (NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATA, ODDNIA, "
                  "DODNIA, LEKARZ, DLAKOGO, KREWNY) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :p, :pob, :z, "
                  "1, 1, :d, :od, :do, :l, :dla, '0')"),
              {kPacjent, pobyt + 1000, kOddzial, Chwila(2026, 1, 11, 0), Chwila(2026, 1, 11, 0),
               Chwila(2026, 1, 11, 0), kLekarz, kPacjent});
    Wartosc("WarunkiZwolnienPacjenta").SetAsInteger(1);
    TfrmZwolnienia& o = Okno();
    ASSERT_TRUE(MaWiersz(&Z()));
    EXPECT_TRUE(o.GetFormState(QStringLiteral("JESTZWOLNIENIE")));
    EXPECT_FALSE(o.GetFormState(QStringLiteral("BIEZACEZWOLNIENIE")));
    for (QAction* a : std::initializer_list<QAction*>{o.actUsun, o.actCanEdit, o.actTrybCanEdit, o.actDrukuj})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(o.actNowe->isEnabled());
}

TEST_F(OknoZwolnienTest, DeletingAsksAndNoKeepsTheCertificate) {
    TfrmZwolnienia& o = Okno();
    Wykonaj(o.actNowe);
    Wykonaj(o.actZapisz);
    ASSERT_EQ(Zapisane(), 1);
    interakcja.Script().AnswerNext(false);
    Wykonaj(o.actUsun);
    EXPECT_EQ(interakcja.Script().Questions(), QStringList{QStringLiteral("Czy usunąć zwolnienie ?")});
    EXPECT_EQ(Zapisane(), 1);
    EXPECT_TRUE(Komunikaty().isEmpty()) << Komunikaty().join(u'\n').toStdString();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actUsun);
    EXPECT_EQ(Zapisane(), 0);
}

// The printout of the saved certificate: its payers and documents are written as the ZUS
// exchange writes them.
class DrukZwolnienTest : public OknoZwolnienTest {
protected:
    void SetUp() override {
        OknoZwolnienTest::SetUp();
        TfrmZwolnienia& o = Okno();
        Wykonaj(o.actNowe);
        Wykonaj(o.actZapisz);
        numer = Z().FieldByName(QStringLiteral("NUMER")).AsInteger();
        ASSERT_GT(numer, 0);
    }

    // A payer with one dispatch holding ZLA documents of these series, each of its own period.
    void Platnik(int lp, bool pue, const QStringList& serie, int wysylka = 1) {
        Db().Exec(
            QStringLiteral("INSERT INTO Platnicy_zwolnienia (KLUCZ, NUMER, LP, NAZWA, NIP, PUE, "
                           "POWIADAMIANIE, AKTUALNY) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :n, :lp, :na, "
                           ":nip, :pue, 'T', 'T')"),
            {numer, lp, QStringLiteral("Firma %1").arg(lp),
             QStringLiteral("12345632%1").arg(lp, 2, 10, QChar(u'0')),
             pue ? QStringLiteral("T") : QStringLiteral("N")});
        for (int w = 1; w <= wysylka; ++w)
            Db().Exec(
                QStringLiteral("INSERT INTO Wysylka_zwolnienia (KLUCZ, NUMER, PLATNIK, WYSYLKA, STATUS) "
                               "VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, 1), :n, :p, :w, 'P')"),
                {numer, lp, w});
        for (const QString& seria : serie) {
            ++dokumenty;
            wszystkieSerie << seria;
            Db().Exec(QStringLiteral(
                          "INSERT INTO Dokumenty_zwolnienia (KLUCZ, NUMER, PLATNIK, WYSYLKA, LP, RODZAJ, "
                          "ODDNIA, DODNIA, SERIADOK, NUMERDOK, STATUS) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, "
                          "1), :n, :p, :w, :lp, 'ZLA', :od, :do, :s, :nr, 'P')"),
                      {numer, lp, wysylka, dokumenty, Chwila(2026, 1, 10 + dokumenty, 0),
                       Chwila(2026, 1, 11 + dokumenty, 0), seria,
                       QStringLiteral("%1").arg(1000 + dokumenty)});
        }
    }

    TprnZwolnienia& Druk() {
        if (!okno->prnZwolnienia()) {
            Stany();
            dm->SynchronizujZUS();
            Wykonaj(okno->actDrukuj);
        }
        return *okno->prnZwolnienia();
    }

    // The pages of the report as a run prepares them.
    RptReport& Uruchom(const QString& kod) {
        TprnZwolnienia& d = Druk();
        EXPECT_TRUE(d.FindReport(kod)) << kod.toStdString();
        d.ChangeReport();
        d.LoadReport(d.KvnReport());
        d.RunReport(0);
        RptReport& r = *d.KvnReport()->Report();
        r.PrepareReport();
        return r;
    }
    QString Blad(const QString& kod) {
        try {
            Uruchom(kod);
        } catch (const EKvnError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // What a page shows in the box under the label of that field.
    static QString Pole(const RptPreparedPage& strona, const QString& etykieta) {
        for (const RptDrawItem& l : strona.items)
            if (l.kind == RptDrawItem::Kind::Text && l.text == etykieta)
                for (const RptDrawItem& v : strona.items)
                    if (v.kind == RptDrawItem::Kind::Text && qAbs(v.rect.left() - l.rect.left()) < 0.01 &&
                        qAbs(v.rect.top() - l.rect.top() - 4) < 0.01)
                        return v.text;
        return QStringLiteral("<brak pola>");
    }
    QStringList Serie(RptReport& r) {
        QStringList serie;
        for (int i = 0; i < r.PreparedPages().Count(); ++i)
            for (const RptDrawItem& v : r.PreparedPages().Page(i).items)
                if (wszystkieSerie.contains(v.text))
                    serie << v.text;
        return serie;
    }

    int numer = 0;
    int dokumenty = 0;
    QStringList wszystkieSerie;
};

TEST_F(DrukZwolnienTest, ByDefaultPayersAllOnPueGiveNoData) {
    Platnik(1, true, {QStringLiteral("ZA")});
    EXPECT_EQ(Blad(QStringLiteral("ZWL")), QStringLiteral("Brak danych zwolnienia"));
}

// A certificate not yet prepared for ZUS has no ZLA or AZLA document to fill the forms with; the
// old paper form prints from the certificate itself.
TEST_F(DrukZwolnienTest, WithoutZusDataOnlyTheOldFormPrints) {
    for (const char* kod : {"ZWL", "UNW"})
        EXPECT_EQ(Blad(QString::fromLatin1(kod)), QStringLiteral("Brak danych zwolnienia")) << kod;
    EXPECT_EQ(Uruchom(QStringLiteral("STR")).PreparedPages().Count(), 1);
}

// Field 18 always hides the disease code; field 19 stays empty for the insured person himself.
TEST_F(DrukZwolnienTest, TheFormHidesTheDiseaseCodeAndLeavesTheRelationshipEmptyForOneself) {
    Platnik(1, false, {QStringLiteral("ZA")});
    Platnik(2, true, {QStringLiteral("ZD")});
    RptReport& r = Uruchom(QStringLiteral("ZWL"));
    ASSERT_EQ(r.PreparedPages().Count(), 1) << "the payer on PUE gets no paper";
    const RptPreparedPage& strona = r.PreparedPages().Page(0);
    EXPECT_EQ(Pole(strona, QStringLiteral("18. Numer statystyczny choroby")), QStringLiteral("XXX"));
    EXPECT_EQ(Pole(strona, QStringLiteral("19. Kod pokrewieństwa osoby pod opieką (6)")), QString());
    EXPECT_EQ(Pole(strona, QStringLiteral("21. Rodzaj identyfikatora płatnika (7)")), QStringLiteral("1"));
    EXPECT_EQ(Pole(strona, QStringLiteral("22. Identyfikator płatnika (8)")), QStringLiteral("1234563201"));
    EXPECT_EQ(Serie(r), QStringList{QStringLiteral("ZA")});
}

// A retroactive certificate has two documents per payer, each printed on its own page.
TEST_F(DrukZwolnienTest, ARetroactiveCertificatePrintsTwoPagesPerPayerAndTheCurrentPayerOnlyItsOwn) {
    Platnik(1, false, {QStringLiteral("ZA"), QStringLiteral("ZB")});
    Platnik(2, false, {QStringLiteral("ZC"), QStringLiteral("ZD")});
    EXPECT_EQ(Serie(Uruchom(QStringLiteral("ZWL"))),
              (QStringList{QStringLiteral("ZA"), QStringLiteral("ZB"), QStringLiteral("ZC"),
                           QStringLiteral("ZD")}));
    dm->Platnicy()->Last();
    Druk().rgZakres->SetItemIndex(0);
    EXPECT_EQ(Serie(Uruchom(QStringLiteral("ZWL"))),
              (QStringList{QStringLiteral("ZC"), QStringLiteral("ZD")}));
}

// The range picks the payers (all, the current one, those not on PUE, those not notified) and,
// unless every dispatch is asked for, each payer's last dispatch only.
TEST_F(DrukZwolnienTest, TheRangeAndTheLastDispatchChooseWhichDocumentsPrint) {
    Platnik(1, false, {QStringLiteral("ZA")});
    Platnik(2, true, {QStringLiteral("ZB")}, 2);
    Db().Exec(
        QStringLiteral("UPDATE Platnicy_zwolnienia SET POWIADAMIANIE = 'N' WHERE NUMER = :n AND LP = 2"),
        {numer});
    // The second payer's document of its first dispatch.
    wszystkieSerie << QStringLiteral("ZO");
    Db().Exec(QStringLiteral("INSERT INTO Dokumenty_zwolnienia (KLUCZ, NUMER, PLATNIK, WYSYLKA, LP, RODZAJ, "
                             "ODDNIA, DODNIA, SERIADOK, NUMERDOK, STATUS) VALUES (GEN_ID(GET_UNIQUE_KEY_GEN, "
                             "1), :n, 2, 1, :lp, 'ZLA', :od, :do, 'ZO', '1999', 'P')"),
              {numer, ++dokumenty, Chwila(2026, 1, 5, 0), Chwila(2026, 1, 6, 0)});
    const QString za = QStringLiteral("ZA"), zb = QStringLiteral("ZB"), zo = QStringLiteral("ZO");
    struct Przypadek {
        int zakres;
        bool ostatnia;
        QStringList serie;
    };
    const Przypadek przypadki[] = {
        {1, true, {za, zb}}, {1, false, {za, zo, zb}}, {2, false, {za}},
        {3, true, {zb}},     {3, false, {zo, zb}},
    };
    for (const Przypadek& p : przypadki) {
        Druk().rgZakres->SetItemIndex(p.zakres);
        Druk().cbTylkoOstatnia->setChecked(p.ostatnia);
        EXPECT_EQ(Serie(Uruchom(QStringLiteral("ZWL"))), p.serie) << p.zakres << ' ' << p.ostatnia;
    }
}

// The old form prints only the values, at the places of the pre-printed paper.
TEST_F(DrukZwolnienTest, TheOldFormPutsItsValuesAtTheirPlaces) {
    Db().Exec(QStringLiteral("UPDATE Pacjenci SET PESEL = '80010112345' WHERE KLUCZ = :k"), {kPacjent});
    RptReport& r = Uruchom(QStringLiteral("STR"));
    ASSERT_EQ(r.PreparedPages().Count(), 1);
    const RptPreparedPage& strona = r.PreparedPages().Page(0);
    EXPECT_EQ(strona.size, QSizeF(220, 147));
    const struct {
        const char* pole;
        double top, left;
        const char* tekst;
    } pola[] = {{"UbPesel", 16.0, 20.0, "80010112345"},
                {"OdDniaS", 72.2, 20.0, "10.01.2026"},
                {"DoDniaS", 72.2, 64.0, "15.01.2026"},
                {"LekSymbol", 98.6, 20.0, "1234567"},
                {"DataS", 98.6, 73.0, "15.01.2026"}};
    for (const auto& p : pola) {
        SCOPED_TRACE(p.pole);
        const auto it = std::find_if(strona.items.begin(), strona.items.end(), [&](const RptDrawItem& i) {
            return i.objectName == QString::fromLatin1(p.pole);
        });
        ASSERT_NE(it, strona.items.end());
        // The band starts 5 mm below the top margin of 10 mm.
        EXPECT_NEAR(it->rect.top(), 15 + p.top, 0.01);
        EXPECT_NEAR(it->rect.left(), 10 + p.left, 0.01);
        EXPECT_EQ(it->text, QString::fromLatin1(p.tekst));
    }
}

// The window against the ZUS service: the doctor's stored certificate signs the login
// declaration, which the service verifies with xmlsec1.
class OknoZwolnienZUSTest : public OknoZwolnienTest {
protected:
    static void SetUpTestSuite() {
        OknoZwolnienTest::SetUpTestSuite();
        podpisy = std::make_unique<SigningTestBed>();
    }
    static void TearDownTestSuite() {
        podpisy.reset();
        OknoZwolnienTest::TearDownTestSuite();
    }

    void SetUp() override {
        OknoZwolnienTest::SetUp();
        program->UserKey = kLekarz;
        Db().Exec(QStringLiteral("DELETE FROM OSOBY_CERTYFIKATY WHERE OSOBA = :o"), {kLekarz});
        Db().Exec(QStringLiteral("INSERT INTO OSOBY_CERTYFIKATY (OSOBA, CERT) VALUES (:o, :c)"),
                  {kLekarz, SigningTestBed::Pem(podpisy->signer)});
        zus = std::make_unique<FakeZusService>(podpisy->caFile);
        zus->Start();
        UstawPolaczenieZUS(*program, *zus);
        // The ZUS client reads its settings when the storage module makes it.
        obj->SetKvnObject(QStringLiteral("dmZwolnienia"), static_cast<QObject*>(nullptr));
        dm = std::make_unique<TdmZwolnienia>();
        dm->objDaneWizyty = obj.get();
        dm->Pacjenci = obj->dmPacjenci()->Pacjenci();
        dm->Lekarz = kLekarz;
        obj->SetKvnObject(QStringLiteral("dmZwolnienia"), dm.get());
        zus->SetAnswer(
            QStringLiteral("pobierzSlownikPrzyczynAnulowania"),
            QStringLiteral("<Przyczyna><Kod>1</Kod><Nazwa>Błąd w dacie</Nazwa><Opis>Błąd w dacie</Opis>"
                           "</Przyczyna><Przyczyna><Kod>2</Kod><Nazwa>Inny pacjent</Nazwa><Opis>Inny "
                           "pacjent</Opis></Przyczyna><Rezultat><KodBledu>0</KodBledu><OpisBledu/>"
                           "</Rezultat>"));
    }

    void TearDown() override {
        OknoZwolnienTest::TearDown();
        zus.reset();
    }

    void Uprawniony(bool tak) {
        zus->SetAnswer(
            QStringLiteral("pobierzUprawnieniaNaDzien"),
            QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"
                           "<MozliwoscWystawianiaZaswiadczenia>%1</MozliwoscWystawianiaZaswiadczenia>")
                .arg(tak ? QStringLiteral("true") : QStringLiteral("false")));
    }

    // The test PKI's certificates are valid from today.
    KvnClockScope dzis{QDateTime::currentDateTime()};
    std::unique_ptr<FakeZusService> zus;
    static inline std::unique_ptr<SigningTestBed> podpisy;
};

TEST_F(OknoZwolnienZUSTest, TheLoginSignsTheDeclarationLoadsTheReasonsAndClosingTheWindowLogsOut) {
    Uprawniony(true);
    TfrmZwolnienia& o = Okno();
    EXPECT_FALSE(o.actOdlaczZUS->isEnabled());
    Wykonaj(o.actPolaczZUS);
    EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(zus->Bledy(), QStringList()) << "the signed declaration verifies";
    EXPECT_TRUE(zus->SessionOpen());
    EXPECT_TRUE(o.GetFormState(QStringLiteral("ZALOGOWANY")));
    EXPECT_FALSE(o.actPolaczZUS->isEnabled());
    EXPECT_TRUE(o.actOdlaczZUS->isEnabled());
    EXPECT_EQ(o.cbKodAnulowania->LocalDictionary().Count(), 2);
    EXPECT_FALSE(JestZapamietanyCertyfikat()) << "the certificate is forgotten after the signature";
    o.close();
    EXPECT_FALSE(zus->SessionOpen());
    EXPECT_EQ(zus->Operations().last(), QStringLiteral("usunSesje"));
}

TEST_F(OknoZwolnienZUSTest, ADoctorWithoutTheEntitlementIsLoggedOutAgain) {
    Uprawniony(false);
    TfrmZwolnienia& o = Okno();
    Wykonaj(o.actPolaczZUS);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Brak uprawnień do wystawiania zwolnień lekarskich")});
    EXPECT_FALSE(zus->SessionOpen());
    EXPECT_FALSE(o.GetFormState(QStringLiteral("ZALOGOWANY")));
    EXPECT_TRUE(o.cbKodAnulowania->LocalDictionary().IsEmpty());
}

// A certificate outside its validity is named to the doctor rather than ending the login in
// silence.
TEST_F(OknoZwolnienZUSTest, ACertificateOutsideItsValidityIsSaid) {
    Uprawniony(true);
    TfrmZwolnienia& o = Okno();
    KvnClockScope dawno{Chwila(2026, 1, 15, 10)};
    Wykonaj(o.actPolaczZUS);
    ASSERT_EQ(Komunikaty().size(), 1);
    EXPECT_TRUE(Komunikaty().first().contains(QStringLiteral("jest nieważny")))
        << Komunikaty().first().toStdString();
    EXPECT_FALSE(zus->SessionOpen());
    EXPECT_FALSE(JestZapamietanyCertyfikat());
}

// Preparing and numbering the dispatches of a certificate issued on 10 January 2026, against
// the service handing out identifiers and numbers by what it is asked.
class WysylkiZUSTest : public OknoZwolnienZUSTest {
protected:
    static void SetUpTestSuite() {
        OknoZwolnienZUSTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("UPDATE Pacjenci SET PESEL = '80010112345', ADRKODPOCZTOWY = '90-001', "
                           "ADRMIEJSCOWOSC = 'Łódź', ADRULICA = 'Długa', ADRDOM = '1' WHERE KLUCZ = :k"),
            {kPacjent});
    }

    void SetUp() override {
        OknoZwolnienZUSTest::SetUp();
        Uprawniony(true);
        zus->SetHandler(QStringLiteral("pobierzIdentyfikatorDokumentu"), [this](const XmlNode& call) {
            QString wynik;
            const int ile = call.XPathString(QStringLiteral("string(IloscIdentyfikatorow)")).toInt();
            for (int i = 0; i < ile; ++i)
                wynik += QStringLiteral("<IdDokumentu>ID%1</IdDokumentu>").arg(++identyfikatory);
            return wynik + QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");
        });
        Platnicy(1);
    }

    // ZUS knows that many payers of the insured person.
    void Platnicy(int ile) {
        QString wynik = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");
        for (int i = 1; i <= ile; ++i)
            wynik += QStringLiteral("<Platnik><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Firma %1</Nazwa>"
                                    "<NIP>72518011%2</NIP><ProfilPUE>true</ProfilPUE></Platnik>")
                         .arg(i)
                         .arg(i, 2, 10, QChar(u'0'));
        zus->SetAnswer(QStringLiteral("pobierzPlatnikowUbezpieczonego"), wynik);
    }

    // A saved certificate of the window; no hospital stay without szpitalOd.
    TfrmZwolnienia& Zwolnienie(const QDate& od, const QDate& doDnia, const QDate& szpitalOd = {},
                               const QDate& szpitalDo = {}) {
        TfrmZwolnienia& o = Okno();
        Wykonaj(o.actNowe);
        const auto ustaw = [&](const char* pole, const QVariant& v) {
            Z().FieldByName(QString::fromLatin1(pole)).SetAsVariant(v);
        };
        ustaw("CHOROBA", QStringLiteral("J10"));
        ustaw("DATA", QDateTime(kWystawiono, QTime(9, 0)));
        ustaw("ODDNIA", QDateTime(od, QTime(0, 0)));
        ustaw("DODNIA", QDateTime(doDnia, QTime(0, 0)));
        ustaw("SZPITAL", szpitalOd.isValid() ? QStringLiteral("1") : QStringLiteral("0"));
        ustaw("SZPITALOD", szpitalOd.isValid() ? QVariant(QDateTime(szpitalOd, QTime(0, 0))) : QVariant());
        ustaw("SZPITALDO", szpitalDo.isValid() ? QVariant(QDateTime(szpitalDo, QTime(0, 0))) : QVariant());
        ustaw("UZASADNIENIE", QStringLiteral("Pacjent nieprzytomny"));
        Wykonaj(o.actZapisz);
        return o;
    }

    // A case of a table starts without certificates and without the window, whose closing ends
    // its ZUS session: the next one logs in and loads the reasons again.
    void OdNowa() {
        for (const char* tabela :
             {"Dokumenty_zwolnienia", "Wysylka_zwolnienia", "Platnicy_zwolnienia", "Zwolnienia"})
            Db().Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
        if (okno)
            okno->close();
        delete okno.data();
        interakcja.Script().Clear();
        identyfikatory = 0;
    }

    void Utworz(TfrmZwolnienia& o) {
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actUtworzDaneWysylki);
    }

    // Each row's columns joined by "|", in the statement's order.
    static QStringList Wiersze(const QString& sql) {
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        q->SQL = {sql};
        q->Open();
        QStringList wynik;
        for (; !q->Eof(); q->Next()) {
            QStringList kolumny;
            for (int i = 0; i < q->FieldCount(); ++i)
                kolumny << q->Fields(i).AsString().trimmed();
            wynik << kolumny.join(u'|');
        }
        return wynik;
    }
    static QStringList Dokumenty() {
        return Wiersze(QStringLiteral("SELECT platnik, wysylka, rodzaj, CAST(oddnia AS DATE), CAST(dodnia AS "
                                      "DATE), idoryg, idkopia, status FROM Dokumenty_zwolnienia ORDER BY "
                                      "platnik, wysylka, lp"));
    }
    QList<int> Zapytania(const QString& operacja, const QString& pole) {
        QList<int> wynik;
        for (const QByteArray& r : zus->Requests(operacja))
            wynik << XmlDocument::Parse(r).Root().XPathString(QStringLiteral("string(%1)").arg(pole)).toInt();
        return wynik;
    }

    // ZUS numbers every package it is asked for ("ZY" and 1000000 + 10 × answer + package),
    // except that the answer of that count is an error.
    void NumeryZUS(int odpowiedzZBledem = 0) {
        odpowiedziNumerow = 0;
        zus->SetHandler(QStringLiteral("pobierzSeriaNumerZla"), [this,
                                                                 odpowiedzZBledem](const XmlNode& call) {
            ++odpowiedziNumerow;
            QString wynik = QStringLiteral("<out>");
            const int ile = call.XPathString(QStringLiteral("count(in/KolekcjaPaczekDokumentowZla)")).toInt();
            for (int i = 1; i <= ile; ++i) {
                const QString paczka = QStringLiteral("in/KolekcjaPaczekDokumentowZla[%1]/").arg(i);
                const auto id = [&](const char* dokument) {
                    return call.XPathString(
                        QStringLiteral("string(%1%2/idDokumentu)").arg(paczka, QLatin1String(dokument)));
                };
                wynik += QStringLiteral("<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>%1</idDokumentu>"
                                        "</Oryginal><Kopia><idDokumentu>%2</idDokumentu></Kopia>"
                                        "<SeriaNumer>ZY%3</SeriaNumer></KolekcjaPaczekDokumentowZla>")
                             .arg(id("Oryginal"), id("Kopia"))
                             .arg(1000000 + 10 * odpowiedziNumerow + i);
            }
            return wynik +
                   (odpowiedziNumerow == odpowiedzZBledem
                        ? QStringLiteral(
                              "<Rezultat><KodBledu>12</KodBledu><OpisBledu>Brak numerów</OpisBledu>"
                              "</Rezultat></out>")
                        : QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat></out>"));
        });
    }

    // The dispatch answer: an item of that result per two documents sent, with a receipt of each
    // unless bezUPP; no item at all without wyniki.
    void WysylkaZUS(const QString& wynik, bool bezUPP = false, bool wyniki = true) {
        zus->SetHandler(QStringLiteral("wyslijDokumenty"), [=](const XmlNode& call) {
            QString tresc = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>");
            const int ile = call.XPathString(QStringLiteral("count(Dokument)")).toInt();
            for (int i = 1; wyniki && i <= ile; i += 2) {
                QString refy, upp;
                for (int k = i; k <= qMin(ile, i + 1); ++k) {
                    const QString ref =
                        call.XPathString(QStringLiteral("string(Dokument[%1]/@NrRef)").arg(k));
                    refy += QStringLiteral("<NrRef>%1</NrRef>").arg(ref);
                    if (!bezUPP)
                        upp += QStringLiteral(
                                   "<UtworzoneUPP><UPP>&lt;upp&gt;UPP-%1&lt;/upp&gt;</UPP></UtworzoneUPP>")
                                   .arg(ref);
                }
                tresc += QStringLiteral("<RezultatWysylki>%1<Wynik>%2</Wynik>%3</RezultatWysylki>")
                             .arg(refy, wynik, upp);
            }
            return tresc;
        });
    }

    void Podpisz(TfrmZwolnienia& o) {
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actPodpis);
    }
    void Wyslij(TfrmZwolnienia& o) {
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actWyslij);
    }

    // The signed text passes xmlsec1 against the signers' authority.
    bool Weryfikuj(const QByteArray& podpisany) {
        QTemporaryFile plik;
        if (!plik.open())
            return false;
        plik.write(podpisany);
        plik.close();
        const QString polecenie =
            QStringLiteral("xmlsec1 --verify --trusted-pem '%1' --enabled-key-data x509 --id-attr:Id "
                           "'http://uri.etsi.org/01903/v1.3.2#:SignedProperties' '%2' >/dev/null 2>&1")
                .arg(podpisy->caFile, plik.fileName());
        return std::system(polecenie.toLocal8Bit().constData()) == 0;
    }

    // What ZUS accepted of the prepared documents: statuses "P", series and numbers, and a
    // reason for a cancellation.
    void Przyjete(TfrmZwolnienia& o) {
        Db().Exec(QStringLiteral("UPDATE Dokumenty_zwolnienia SET status = 'P', seriadok = 'ZY', numerdok = "
                                 "CAST(1000000 + lp AS VARCHAR(7)) WHERE status = 'D'"));
        for (const char* tabela : {"Wysylka_zwolnienia", "Platnicy_zwolnienia"})
            Db().Exec(QStringLiteral("UPDATE %1 SET status = 'P'").arg(QLatin1String(tabela)));
        Db().Exec(QStringLiteral(
            "UPDATE Zwolnienia SET kodanulowania = '1', przyczynaanulowania = 'Błąd w dacie'"));
        o.WarunkiZwolnienClick();
        Stany();
    }

    // A certificate of 7-20 January that ZUS accepted, cancelled by the doctor (the question
    // answered yes) and not sent yet.
    TfrmZwolnienia& AnulowaniePrzyjetego() {
        NumeryZUS();
        TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
        Utworz(o);
        Przyjete(o);
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actAnulowanieZLA);
        return o;
    }

    const QDate kWystawiono{2026, 1, 10};
    int identyfikatory = 0;
    int odpowiedziNumerow = 0;
};

// The reference date is the issue date, or the hospital start when the stay began earlier; a
// start more than 72 hours before its day makes the certificate retroactive, and one that reaches
// the reference date then splits per payer into the retroactive part and the rest.
TEST_F(WysylkiZUSTest, TheReferenceDateAndThe72HourRuleGiveTheCaseAndTheDocuments) {
    const struct {
        const char* opis;
        // Days of January 2026; no hospital stay with 0.
        int od, doDnia, szpitalOd, szpitalDo, przypadek;
        // The periods of the payer's documents.
        QStringList okresy;
    } przypadki[] = {
        {"a start on the 6th is retroactive", 6, 20, 0, 0, 4, {"6-6", "7-20"}},
        {"a start on the 7th is not", 7, 20, 0, 0, 1, {"7-20"}},
        {"a hospital start on the 8th is the reference", 4, 20, 8, 12, 4, {"4-4", "5-20"}},
        {"ending before the reference date", 1, 9, 0, 0, 1, {"1-9"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        OdNowa();
        const auto dzien = [](int d) { return d > 0 ? QDate(2026, 1, d) : QDate(); };
        TfrmZwolnienia& o = Zwolnienie(dzien(p.od), dzien(p.doDnia), dzien(p.szpitalOd), dzien(p.szpitalDo));
        Utworz(o);
        EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
        const QStringList okresy = Wiersze(QStringLiteral(
            "SELECT EXTRACT(DAY FROM oddnia) || '-' || EXTRACT(DAY FROM dodnia) FROM Dokumenty_zwolnienia "
            "WHERE platnik = 1 AND wysylka = 1 AND rodzaj = 'ZLA' ORDER BY lp"));
        EXPECT_EQ(okresy, p.okresy) << okresy.join(u' ').toStdString();
        EXPECT_EQ(Wiersze(QStringLiteral("SELECT idoryg || idkopia FROM Dokumenty_zwolnienia ORDER BY lp"))
                      .join(u' '),
                  p.okresy.size() == 2 ? QStringLiteral("ID1ID2 ID3ID4") : QStringLiteral("ID1ID2"));
        EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), p.przypadek);
        EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Wysylka_zwolnienia")).toInt(), p.przypadek);
        EXPECT_EQ(identyfikatory, int(p.okresy.size()) * 2) << "no identifier asked for is left over";
    }
}

TEST_F(WysylkiZUSTest, TenRetroactivePayersAskForFortyIdentifiersInRequestsOfSeven) {
    Platnicy(10);
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 6), QDate(2026, 1, 20));
    Utworz(o);
    EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(
        Zapytania(QStringLiteral("pobierzIdentyfikatorDokumentu"), QStringLiteral("IloscIdentyfikatorow")),
        (QList<int>{7, 7, 7, 7, 7, 5}));
    EXPECT_EQ(Dokumenty().size(), 20);
    EXPECT_EQ(Dokumenty().last(), QStringLiteral("10|1|ZLA|2026-01-07|2026-01-20|ID39|ID40|D"));
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Platnicy_zwolnienia WHERE status = 'D' AND "
                                    "wysylka = 1 AND przypadek = 4"))
                  .toInt(),
              10);
}

// Payers already stored: the one set aside and the erroneous certificate's payer (LP 0) get no
// dispatch and take no identifier.
TEST_F(WysylkiZUSTest, OnlyTheCurrentPayersOfTheCertificateGetDocumentsAndIdentifiers) {
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    const int numer = 77001;
    Db().Exec(QStringLiteral("UPDATE Zwolnienia SET numer = :n"), {numer});
    const QString platnik = QStringLiteral(
        "INSERT INTO Platnicy_zwolnienia (KLUCZ, NUMER, LP, AKTUALNY, NAZWA, NIP, PUE, POWIADAMIANIE) "
        "VALUES (:k, :n, :lp, :a, :nazwa, '1234567890', 'T', 'T')");
    Db().Exec(platnik, {77010, numer, 0, QStringLiteral("T"), QStringLiteral("Błędne")});
    Db().Exec(platnik, {77011, numer, 1, QStringLiteral("T"), QStringLiteral("Bieżący")});
    Db().Exec(platnik, {77012, numer, 2, QStringLiteral("N"), QStringLiteral("Odłożony")});
    o.WarunkiZwolnienClick();
    Utworz(o);
    EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(
        Zapytania(QStringLiteral("pobierzIdentyfikatorDokumentu"), QStringLiteral("IloscIdentyfikatorow")),
        QList<int>{2});
    EXPECT_EQ(Dokumenty(), QStringList{QStringLiteral("1|1|ZLA|2026-01-07|2026-01-20|ID1|ID2|D")});
    EXPECT_FALSE(zus->Operations().contains(QStringLiteral("pobierzPlatnikowUbezpieczonego")));
}

TEST_F(WysylkiZUSTest, NoPayerInZUSNorOnTheCertificateStoresNothing) {
    Platnicy(0);
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Utworz(o);
    EXPECT_EQ(Komunikaty(),
              QStringList{QStringLiteral("Brak danych o płatnikach pacjenta (w ZUS i na zwolnieniu)")});
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Platnicy_zwolnienia")).toInt(), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Wysylka_zwolnienia")).toInt(), 0);
    EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), 0);
    EXPECT_TRUE(zus->Requests(QStringLiteral("pobierzIdentyfikatorDokumentu")).isEmpty());
}

// The numbers ZUS gives in one answer are kept whatever the next answer says; an error answer
// marks its packages with its code and text.
TEST_F(WysylkiZUSTest, SevenDocumentsAreNumberedInRequestsOfFiveAndTwoAndAnErrorAnswerMarksItsOwn) {
    for (const bool drugaZBledem : {false, true}) {
        SCOPED_TRACE(drugaZBledem ? "the second answer is an error" : "both answers number");
        OdNowa();
        NumeryZUS(drugaZBledem ? 2 : 0);
        Platnicy(7);
        TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
        Utworz(o);
        ASSERT_EQ(Dokumenty().size(), 7);
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actPobranieNumerow);
        EXPECT_EQ(odpowiedziNumerow, 2);
        const QStringList numery =
            Wiersze(QStringLiteral("SELECT platnik, seriadok, numerdok, status, opisbledu FROM "
                                   "Dokumenty_zwolnienia ORDER BY platnik"));
        ASSERT_EQ(numery.size(), 7);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(numery[i], QStringLiteral("%1|ZY|10000%2|D|").arg(i + 1).arg(10 + i + 1));
        if (drugaZBledem) {
            EXPECT_EQ(numery[5], QStringLiteral("6|||B|Błąd 12 Brak numerów"));
            EXPECT_EQ(numery[6], QStringLiteral("7|||B|Błąd 12 Brak numerów"));
            EXPECT_EQ(Komunikaty().size(), 1);
            EXPECT_TRUE(Komunikaty().value(0).contains(QStringLiteral("WYSTĄPIŁY BŁĘDY")))
                << Komunikaty().value(0).toStdString();
            EXPECT_TRUE(Komunikaty().value(0).contains(
                QStringLiteral("ZLA (6:1:6 - oryginał) --> Błąd 12 Brak numerów")))
                << Komunikaty().value(0).toStdString();
        } else {
            EXPECT_EQ(numery[6], QStringLiteral("7|ZY|1000022|D|"));
            EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("ILOŚĆ POBRANYCH NUMERÓW : 7")});
        }
        const QString oryginal =
            Select(QStringLiteral("SELECT oryginal FROM Dokumenty_zwolnienia WHERE platnik = 1")).toString();
        EXPECT_TRUE(oryginal.contains(QStringLiteral("1000011")))
            << "the number is written into the document";
    }
}

// In a retroactive dispatch each certificate names the other; every signed text verifies.
TEST_F(WysylkiZUSTest, SigningLinksTheRetroactivePairAndEverySignatureVerifies) {
    NumeryZUS();
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 6), QDate(2026, 1, 20));
    Utworz(o);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actPobranieNumerow);
    interakcja.Script().Clear();
    Podpisz(o);
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("Podpisanych dokumentów : 4")})
        << Komunikaty().join(u'\n').toStdString();
    const QStringList numery =
        Wiersze(QStringLiteral("SELECT seriadok || numerdok FROM Dokumenty_zwolnienia ORDER BY lp"));
    ASSERT_EQ(numery, (QStringList{QStringLiteral("ZY1000011"), QStringLiteral("ZY1000012")}));
    for (int lp : {1, 2}) {
        SCOPED_TRACE(lp);
        for (const char* pole : {"PORYGINAL", "PKOPIA"}) {
            const QByteArray podpisany =
                Select(QStringLiteral("SELECT %1 FROM Dokumenty_zwolnienia WHERE lp = :lp")
                           .arg(QLatin1String(pole)),
                       {lp})
                    .toString()
                    .toUtf8();
            const XmlDocument dok = XmlDocument::Parse(podpisany);
            const QString powiazany = dok.Root().XPathString(QStringLiteral(
                "concat(string(//*[local-name()='VIII']/*[local-name()='p5']/*[local-name()='p1']), "
                "string(//*[local-name()='VIII']/*[local-name()='p5']/*[local-name()='p2']))"));
            EXPECT_EQ(powiazany, numery[2 - lp]) << pole;
            EXPECT_TRUE(Weryfikuj(podpisany)) << pole;
        }
    }
}

// A warning never replaces an error; the accepted item's receipts go to the original and the
// copy, and the dispatch is sent once.
TEST_F(WysylkiZUSTest, AnAcceptedItemReplacesTheErrorAndKeepsTheReceiptsOfOriginalAndCopy) {
    NumeryZUS();
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Utworz(o);
    zus->SetAnswer(
        QStringLiteral("walidujDokumenty"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat><RezultatWalidacji>"
                       "<Rezultat>NEGATYWNY</Rezultat><BladWalidacji><NrRef>1</NrRef><Rodzaj>BLAD</Rodzaj>"
                       "<KodBledu>E1</KodBledu><OpisBledu>Zła data</OpisBledu></BladWalidacji>"
                       "<BladWalidacji><NrRef>1</NrRef><Rodzaj>OSTRZEZENIE</Rodzaj><KodBledu>W1</KodBledu>"
                       "<OpisBledu>Uwaga</OpisBledu></BladWalidacji></RezultatWalidacji>"));
    o.actTestuj->setVisible(true);
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actTestuj);
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT status, opisbledu FROM Dokumenty_zwolnienia")),
              QStringList{QStringLiteral("B|Ostrzeżenie W1 : Uwaga")});
    EXPECT_EQ(Select(QStringLiteral("SELECT status FROM Wysylka_zwolnienia")).toString().trimmed(),
              QStringLiteral("B"));
    interakcja.Script().Clear();
    WysylkaZUS(QStringLiteral("POZYTYWNY"));
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actWyslij);
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT status, opisbledu, uppo, uppk FROM Dokumenty_zwolnienia")),
              QStringList{QStringLiteral("P||<upp>UPP-1</upp>|<upp>UPP-2</upp>")});
    EXPECT_EQ(
        Wiersze(QStringLiteral("SELECT status, IIF(wyslano IS NULL, 'N', 'T') FROM Wysylka_zwolnienia")),
        QStringList{QStringLiteral("P|T")});
    EXPECT_EQ(Select(QStringLiteral("SELECT status FROM Platnicy_zwolnienia")).toString().trimmed(),
              QStringLiteral("P"));
    ASSERT_EQ(Komunikaty().size(), 1);
    EXPECT_TRUE(Komunikaty().first().contains(QStringLiteral("ZLA (1:1:1 - oryginał) --> Przyjęty do ZUS")))
        << Komunikaty().first().toStdString();
}

// No dispatch results and a receipt that cannot be fetched: nothing looks sent that ZUS has not
// confirmed, and the reason stays with the document.
TEST_F(WysylkiZUSTest, WithoutResultsAndReceiptsTheDocumentsAreNotTakenAsAccepted) {
    NumeryZUS();
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Utworz(o);
    WysylkaZUS(QStringLiteral("POZYTYWNY"), false, false);
    zus->SetFault(QStringLiteral("pobierzUppDlaDokumentu"), QStringLiteral("Usługa niedostępna"));
    Wyslij(o);
    const QStringList dokumenty =
        Wiersze(QStringLiteral("SELECT status, opisbledu, uppo FROM Dokumenty_zwolnienia"));
    ASSERT_EQ(dokumenty.size(), 1);
    EXPECT_TRUE(dokumenty.first().startsWith(QStringLiteral("D|"))) << dokumenty.first().toStdString();
    EXPECT_FALSE(dokumenty.first().endsWith(QStringLiteral("||"))) << "the reason is kept";
    EXPECT_NE(Select(QStringLiteral("SELECT status FROM Wysylka_zwolnienia")).toString().trimmed(),
              QStringLiteral("P"));
}

// Dispatch numbers run per payer: a payer whose last dispatch is lower than another's gets its
// statuses too.
TEST_F(WysylkiZUSTest, PayersWhoseLastDispatchesDifferBothGetTheirStatuses) {
    NumeryZUS();
    Platnicy(2);
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Utworz(o);
    for (const char* tabela : {"Wysylka_zwolnienia", "Dokumenty_zwolnienia"})
        Db().Exec(QStringLiteral("UPDATE %1 SET wysylka = 2 WHERE platnik = 1").arg(QLatin1String(tabela)));
    Db().Exec(QStringLiteral("UPDATE Platnicy_zwolnienia SET wysylka = 2 WHERE lp = 1"));
    o.WarunkiZwolnienClick();
    WysylkaZUS(QStringLiteral("POZYTYWNY"));
    Wyslij(o);
    EXPECT_EQ(
        Wiersze(QStringLiteral("SELECT platnik, wysylka, status FROM Dokumenty_zwolnienia ORDER BY platnik")),
        (QStringList{QStringLiteral("1|2|P"), QStringLiteral("2|1|P")}));
}

// A connection dropped after the request: the documents stay marked as sent without an answer,
// and the next sending fetches their receipts instead of sending them twice.
TEST_F(WysylkiZUSTest, AfterADroppedConnectionTheNextSendingFetchesTheReceiptsAndSendsNothingTwice) {
    NumeryZUS();
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Utworz(o);
    zus->SetDrop(QStringLiteral("wyslijDokumenty"));
    Wyslij(o);
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT status, opisbledu FROM Dokumenty_zwolnienia")),
              QStringList{QStringLiteral("D|Wysłano, brak odpowiedzi ZUS")});
    zus->SetDrop(QStringLiteral("wyslijDokumenty"), false);
    zus->SetAnswer(
        QStringLiteral("pobierzUppDlaDokumentu"),
        QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat><UPP><UPP>&lt;upp&gt;"
                       "Potwierdzenie&lt;/upp&gt;</UPP></UPP>"));
    interakcja.Script().Clear();
    Wyslij(o);
    EXPECT_EQ(zus->Requests(QStringLiteral("wyslijDokumenty")).size(), 1);
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT status, opisbledu, uppo FROM Dokumenty_zwolnienia")),
              QStringList{QStringLiteral("P||<upp>Potwierdzenie</upp>")});
    EXPECT_EQ(Komunikaty(), QStringList{QStringLiteral("ZLA(1:1:1) --> Przyjęty do ZUS")})
        << Komunikaty().join(u'\n').toStdString();
}

// The correction's case follows the current case and whether the certificate is retroactive
// now; one dispatch per payer holds the cancellation first, then the new certificates, and no
// document takes an identifier that was not asked for.
TEST_F(WysylkiZUSTest, ACorrectionTakesItsCaseAndCancelsBeforeTheNewDocuments) {
    const struct {
        int przypadek, od;
        int nowy;
        const char* rodzaje;
        const char* blad;
    } przypadki[] = {
        {1, 7, 3, "AZLA ZLA", nullptr},
        {3, 7, 3, "AZLA ZLA", nullptr},
        {1, 6, 5, "AZLA ZLA ZLA", nullptr},
        {4, 7, 0, "", "Poprzednie zwolnienie obejmowało okres wsteczny, bieżące też musi"},
        {4, 6, 6, "AZLA ZLA ZLA", nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.przypadek << " from the " << p.od);
        OdNowa();
        TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
        Utworz(o);
        Db().Exec(QStringLiteral("UPDATE Zwolnienia SET przypadek = :p, oddnia = :od"),
                  {p.przypadek, QDateTime(QDate(2026, 1, p.od), QTime(0, 0))});
        Przyjete(o);
        const int przed = identyfikatory;
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actKorekta);
        if (p.blad) {
            EXPECT_EQ(Komunikaty(), QStringList{QString::fromUtf8(p.blad)});
            EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Wysylka_zwolnienia")).toInt(), 1);
            continue;
        }
        EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
        EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), p.nowy);
        EXPECT_EQ(
            Wiersze(QStringLiteral("SELECT wysylka, przypadek FROM Wysylka_zwolnienia WHERE wysylka > 1")),
            QStringList{QStringLiteral("2|%1").arg(p.nowy)});
        const QStringList rodzaje =
            Wiersze(QStringLiteral("SELECT rodzaj FROM Dokumenty_zwolnienia WHERE wysylka = 2 ORDER BY lp"));
        EXPECT_EQ(rodzaje.join(u' '), QString::fromUtf8(p.rodzaje));
        EXPECT_EQ(identyfikatory - przed, int(rodzaje.size()) * 2 - 1)
            << "each certificate two, the cancellation one";
        EXPECT_EQ(Select(QStringLiteral(
                             "SELECT seriadok || numerdok FROM Dokumenty_zwolnienia WHERE wysylka = 2 AND "
                             "rodzaj = 'AZLA'"))
                      .toString(),
                  QStringLiteral("ZY1000001"));
    }
}

// A cancelled certificate whose cancellation ZUS accepted is corrected by new documents alone:
// the case follows the dispatch the cancellation annulled and whether the certificate is now
// retroactive, and each new document names the one it corrects in that dispatch.
TEST_F(WysylkiZUSTest, ACancelledCertificateIsCorrectedByTheCaseOfTheDispatchItAnnulled) {
    const struct {
        int od;                 // start of the certificate as issued
        int odPo;               // its start when corrected
        int nowy;               // the correction's case, 0 for the refusal
        const char* korygowane; // the numbers the new documents correct, in order
    } przypadki[] = {
        {7, 7, 11, "1000001"},
        {7, 6, 12, "1000001 1000001"},
        {6, 6, 13, "1000001 1000002"},
        {6, 7, 0, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "from the " << p.od << ", then the " << p.odPo);
        OdNowa();
        TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, p.od), QDate(2026, 1, 20));
        Utworz(o);
        Przyjete(o);
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actAnulowanieZLA);
        ASSERT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), 2);
        EXPECT_FALSE(o.actKorekta->isEnabled()) << "the cancellation is not sent yet";
        Przyjete(o);
        Db().Exec(QStringLiteral("UPDATE Zwolnienia SET oddnia = :od"),
                  {QDateTime(QDate(2026, 1, p.odPo), QTime(0, 0))});
        o.WarunkiZwolnienClick();
        const int przed = identyfikatory;
        interakcja.Script().Clear();
        interakcja.Script().AnswerNext(true);
        Wykonaj(o.actKorekta);
        EXPECT_EQ(interakcja.Script().Questions(),
                  QStringList{QStringLiteral("Czy utworzyć dokumenty korygujące anulowanego zwolnienia ?")});
        if (p.nowy == 0) {
            EXPECT_EQ(Komunikaty(),
                      QStringList{QStringLiteral("Poprzednie zwolnienie obejmowało okres wsteczny, bieżące "
                                                 "też musi")});
            EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Wysylka_zwolnienia")).toInt(), 2);
            EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), 2);
            continue;
        }
        EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
        EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), p.nowy);
        EXPECT_EQ(Wiersze(QStringLiteral(
                      "SELECT wysylka, przypadek, status FROM Wysylka_zwolnienia WHERE wysylka > 2")),
                  QStringList{QStringLiteral("3|%1|D").arg(p.nowy)});
        // Nothing is cancelled again: the new dispatch holds the new certificates only.
        const QStringList dokumenty = Wiersze(QStringLiteral(
            "SELECT rodzaj, oryginal FROM Dokumenty_zwolnienia WHERE wysylka = 3 ORDER BY lp"));
        QStringList korygowane;
        for (const QString& d : dokumenty) {
            EXPECT_TRUE(d.startsWith(QStringLiteral("ZLA|"))) << d.left(10).toStdString();
            for (const char* numer : {"1000001", "1000002"})
                if (d.contains(QStringLiteral(">%1<").arg(QLatin1String(numer))))
                    korygowane << QString::fromLatin1(numer);
        }
        EXPECT_EQ(korygowane.join(u' '), QString::fromLatin1(p.korygowane));
        EXPECT_EQ(identyfikatory - przed, int(dokumenty.size()) * 2);
        EXPECT_TRUE(o.actPodpis->isEnabled()) << "the correction goes on to be signed and sent";
    }
}

// A cancellation sent and reported as not notified to the patient: the certificate keeps it and
// the doctor is told to notify the patient.
TEST_F(WysylkiZUSTest, ACancellationNotNotifiedToThePatientIsSaid) {
    TfrmZwolnienia& o = AnulowaniePrzyjetego();
    EXPECT_EQ(Select(QStringLiteral("SELECT przypadek FROM Zwolnienia")).toInt(), 2);
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT wysylka, rodzaj, seriadok || numerdok FROM Dokumenty_zwolnienia "
                                     "WHERE status = 'D'")),
              QStringList{QStringLiteral("2|AZLA|ZY1000001")});
    WysylkaZUS(QStringLiteral("POZYTYWNY"));
    zus->SetAnswer(QStringLiteral("notyfikujAnulowanieZla"),
                   QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu/></Rezultat>"
                                  "<UbezpieczonyStatusWysylki>false</UbezpieczonyStatusWysylki>"
                                  "<PlatnikStatusWysylki><PlatnikStatusWysylki>true</PlatnikStatusWysylki>"
                                  "</PlatnikStatusWysylki>"));
    interakcja.Script().Clear();
    Wyslij(o);
    EXPECT_EQ(zus->Bledy(), QStringList());
    EXPECT_EQ(Select(QStringLiteral("SELECT maprofilpue FROM Zwolnienia")).toString().trimmed(),
              QStringLiteral("N"));
    ASSERT_EQ(Komunikaty().size(), 1);
    EXPECT_TRUE(
        Komunikaty().first().contains(QStringLiteral("Pacjenta należy powiadomić o anulowaniu zwolnienia")))
        << Komunikaty().first().toStdString();
    EXPECT_TRUE(
        zus->LastRequest(QStringLiteral("notyfikujAnulowanieZla")).contains("<Numer>1000001</Numer>"));
}

// A failure after the dispatch's answer (here the notice of the cancellation) keeps what the
// answer accepted.
TEST_F(WysylkiZUSTest, AFailureAfterTheAnswerKeepsTheStatusesAndReceipts) {
    TfrmZwolnienia& o = AnulowaniePrzyjetego();
    WysylkaZUS(QStringLiteral("POZYTYWNY"));
    zus->SetFault(QStringLiteral("notyfikujAnulowanieZla"), QStringLiteral("Usługa niedostępna"));
    interakcja.Script().Clear();
    Wyslij(o);
    ASSERT_EQ(Komunikaty().size(), 1);
    EXPECT_TRUE(Komunikaty().first().contains(QStringLiteral("Usługa niedostępna")))
        << Komunikaty().first().toStdString();
    const QStringList anulowanie =
        Wiersze(QStringLiteral("SELECT status, opisbledu, uppo FROM Dokumenty_zwolnienia WHERE wysylka = 2"));
    // The cancellation is the certificate's second document: references 3, 4 and 5.
    EXPECT_EQ(anulowanie, QStringList{QStringLiteral("P||<upp>UPP-4</upp>")})
        << anulowanie.join(u' ').toStdString();
}

// An erroneous paper certificate is cancelled through a payer of its own (LP 0) with three
// identifiers: the certificate and its copy, and the cancellation.
TEST_F(WysylkiZUSTest, AnErroneousPaperCertificateIsCancelledThroughItsOwnPayer) {
    TfrmZwolnienia& o = Zwolnienie(QDate(2026, 1, 7), QDate(2026, 1, 20));
    Db().Exec(QStringLiteral("UPDATE Zwolnienia SET tryb = 'A', bseriadok = 'ZX', bnumerdok = '7654321', "
                             "plt_nazwa = 'Firma papierowa', plt_nip_typ = '0', plt_nip = '725-180-11-26'"));
    o.WarunkiZwolnienClick();
    Wykonaj(o.actDoBledow);
    Wykonaj(o.actZapisz);
    EXPECT_EQ(Tekst("OBSLUGABLEDOW"), QStringLiteral("T"));
    EXPECT_EQ(o.actDoBledow->text(), QStringLiteral("Usuń informację o błędnym zwolnieniu"));
    Wykonaj(o.actPolaczZUS);
    Db().Exec(
        QStringLiteral("UPDATE Zwolnienia SET kodanulowania = '1', przyczynaanulowania = 'Inny pacjent'"));
    o.WarunkiZwolnienClick();
    interakcja.Script().Clear();
    interakcja.Script().AnswerNext(true);
    Wykonaj(o.actAnulowanieZLA);
    EXPECT_EQ(Komunikaty(), QStringList()) << Komunikaty().join(u'\n').toStdString();
    EXPECT_EQ(
        Zapytania(QStringLiteral("pobierzIdentyfikatorDokumentu"), QStringLiteral("IloscIdentyfikatorow")),
        QList<int>{3});
    EXPECT_EQ(Wiersze(QStringLiteral("SELECT lp, nip, przypadek FROM Platnicy_zwolnienia")),
              QStringList{QStringLiteral("0|7251801126|7")});
    EXPECT_EQ(
        Wiersze(QStringLiteral("SELECT platnik, rodzaj, idoryg, idkopia, seriadok || numerdok FROM "
                               "Dokumenty_zwolnienia ORDER BY lp")),
        (QStringList{QStringLiteral("0|ZLA|ID1|ID2|ZX7654321"), QStringLiteral("0|AZLA|ID3||ZX7654321")}));
}

} // namespace
