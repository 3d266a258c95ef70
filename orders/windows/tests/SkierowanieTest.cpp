// The outside referral window with the e-referral client against the fake P1: sending, reading
// the identifiers after a failed sending, the status, cancelling and showing the document.

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fSkierowanie.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "orders/windows/fZleceniePrzyjecia.h"
#include "p1/dE_skierowania.h"
#include "p1/tests/P1OknoTestBed.h"
#include "platform/os/KvnShell.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnModal.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {

const QString kDokument = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet type=\"text/xsl\" href=\"../../x.xsl\"?>"
    "<ClinicalDocument/>");

class SkierowanieTest : public P1OknoTest<TfrmSkierowanie> {
protected:
    void SetUp() override {
        P1OknoTest::SetUp();
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, "
                "TYP, RODZAJ, STAN, DATA, CHOROBA, DANE) VALUES (:k, :p, :o, 1, :z, :z2, 7, "
                "'S', 'J', 'D', :d, 'I20.0', :dane)"),
            {klucz, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 9, 9),
             QStringLiteral("[Skierowanie]\nSpc_rodzaj=Leczenie\nSpc_poradnia_kod=1100\n"
                            "Spc_poradnia=Poradnia kardiologiczna\nDgn_poradnia_kod=7910\n"
                            "Dgn_poradnia=Pracownia echokardiografii\nSzp_oddzial_kod=4100\n"
                            "Szp_oddzial=Oddział kardiologiczny\nSzp_nazwa=Szpital Wojewódzki\n"
                            "[Skierowanie.Spc_cel]\nKontrola\n[Skierowanie.Dgn_rodzaj]\nEcho serca\n"
                            "[Skierowanie.Dgn_cel]\nOcena frakcji\n[Skierowanie.Szp_opis]\nDiagnostyka\n")});
    }

    void Uruchom(TKvnAction* a) {
        Stany();
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        interakcja.Script().AnswerNext(true);
        a->Execute();
        Stany();
    }
};

TEST_F(SkierowanieTest, AcceptedSendingIssuesTheReferral) {
    TfrmSkierowanie& o = Okno();
    Serwis().SetAnswer(QStringLiteral("zapisDokumentuSkierowania"),
                       P1Srodowisko::Zapis({}, QStringLiteral("KL-1"), QStringLiteral("1234")));
    Uruchom(o.actP1_specjalistyka);
    EXPECT_EQ(
        Zlecenie(
            "P1_STATUS || '/' || P1_KLUCZ || '/' || P1_KOD_DOSTEPU || '/' || P1_RODZAJ || '/' || SKR_ROOT"),
        QStringLiteral("WYSTAWIONE/KL-1/1234/SPC/") + P1Srodowisko::kOidFirmy + QStringLiteral(".4.1"));
    EXPECT_EQ(Dziennik(), QStringLiteral("WYS:WYSTAWIONE"));
    // The log keeps the document as it went to signing: the referral of this order.
    const QString dokument =
        Db().Select(QStringLiteral("SELECT DOKUMENT FROM Skierowania_P1 WHERE ZLECENIE = :k"), {klucz})
            .toString();
    EXPECT_TRUE(dokument.contains(QStringLiteral("ClinicalDocument"))) << dokument.toStdString();
    EXPECT_TRUE(dokument.contains(Zlecenie("SKR_EXTENSION")));
    EXPECT_EQ(Serwis().Operations(), QStringList{QStringLiteral("zapisDokumentuSkierowania")});
    EXPECT_TRUE(Serwis().Bledy().isEmpty()) << Serwis().Bledy().join(u'\n').toStdString();
    EXPECT_TRUE(Ostatni().startsWith(QStringLiteral("Skierowanie zostało wysłane i zaakceptowane w P1")));
    EXPECT_FALSE(o.actP1_specjalistyka->isEnabled()) << "sent once";
    EXPECT_FALSE(o.actUsun->isEnabled());
}

// A new referral from the ward's orders window starts with the ward's main diagnosis; the doctor
// chooses another in the ICD-10 look-up, picks the kind of advice and the urgency offered, edits
// the basis on the referral itself, and the chosen diagnosis is what goes to P1.
TEST_F(SkierowanieTest, ANewReferralFromTheWardCarriesTheDiagnosisTheDoctorChose) {
    Db().Exec(QStringLiteral("DELETE FROM Zlecenia"));
    Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET CHOROBAZAS1 = 'I20.0' WHERE POBYT = :p"), {pobyt});
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES "
                       "(7391, 'Poradnia kardiologiczna', 'P', 'T', 'T') MATCHING (KLUCZ)"));
    Db().Exec(
        QStringLiteral("UPDATE OR INSERT INTO ICD_10 (ROZDZIAL, GRUPA, KOD, KOD4, ETYKIETA) VALUES ('IX', "
                       "'I30-I52', 'I50', '0', 'Niewydolność serca zastoinowa') MATCHING (KOD, KOD4)"));
    const auto sprzatnij =
        qScopeGuard([this] { Db().Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = 7391")); });
    Otworz(pobyt);
    obj->FCanEditDaneOddzialu = true;
    QPointer<TfrmZleceniaOddzialu> lista;
    OpenForm(lista,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Oddział")});
    const auto zamknij = qScopeGuard([&lista] { delete lista.data(); });
    lista->KvnTestForm();
    lista->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(lista->actSkierowanie->isEnabled());
    KvnModalScope modalne;
    int skierowanie = 0;
    modalne.Next([&](QWidget& w) {
        auto* o = qobject_cast<TfrmSkierowanie*>(&w);
        EXPECT_NE(o, nullptr) << "opened " << w.metaObject()->className();
        if (!o)
            return false;
        const auto stany = [o] {
            o->KvnTestForm();
            o->ActionList()->UpdateFormState(true, true);
        };
        stany();
        KvnDataSet& z = *o->dmZlecenia()->Zlecenia();
        EXPECT_EQ(z.FieldByName(QStringLiteral("CHOROBA")).AsString().trimmed(), QStringLiteral("I20.0"));
        EXPECT_EQ(o->PageControl->tabText(0), QStringLiteral("Opis skierowania"));
        EXPECT_FALSE(o->btnChoroba->isHidden());
        EXPECT_FALSE(o->btnChorobaCzysc->isHidden());
        EXPECT_FALSE(o->btnProcedura->isHidden());
        EXPECT_TRUE(o->btnProceduraCzysc->isHidden()) << "no procedure to clear";
        EXPECT_EQ(o->rmkPodstawaPrzyjecia->dsPodstawa()->DataSet(), &z);
        EXPECT_FALSE(o->rmkPodstawaPrzyjecia->Blokada()) << "a new referral's basis is open";
        modalne.Next([](QWidget& okno) {
            auto& f = dynamic_cast<TtrSeekICD10&>(okno);
            f.eKod->setText(QStringLiteral("I50"));
            f.KodZmieniony();
            f.actPobierz->Execute();
            return true;
        });
        o->btnChoroba->click();
        EXPECT_EQ(z.FieldByName(QStringLiteral("CHOROBA")).AsString().trimmed(), QStringLiteral("I50.0"));
        auto* porada = o->findChild<QToolButton*>(QStringLiteral("btnSpc_rodzaj"));
        EXPECT_NE(porada, nullptr);
        if (!porada)
            return false;
        const QList<QAction*> teksty = porada->menu()->actions();
        EXPECT_EQ(teksty.size(), 2);
        EXPECT_EQ(teksty.value(1)->text(),
                  QStringLiteral("Proszę o udzielenie konsultacji specjalistycznej."));
        teksty.value(1)->trigger();
        auto* pilnosc = o->findChild<TKvnDBComboBox*>(QStringLiteral("Spc_pilnosc"));
        EXPECT_NE(pilnosc, nullptr);
        if (!pilnosc)
            return false;
        EXPECT_EQ(pilnosc->count(), 2);
        pilnosc->SetValue(QStringLiteral("PILNE!"));
        emit pilnosc->activated(pilnosc->currentIndex());
        auto* poradnia = o->findChild<TKvnDBComboBox*>(QStringLiteral("Spc_poradnia_kod"));
        EXPECT_TRUE(poradnia && poradnia->Dictionary() == u"PoradnieSpecjalistyczne");
        // The clinic code as its dictionary gives it (the dictionary itself is the site's).
        KvnDataSet& memo = *o->dmZlecenia()->ZleceniaMemo();
        memo.FieldByName(QStringLiteral("Spc_poradnia_kod")).SetAsString(QStringLiteral("1100"));
        memo.FieldByName(QStringLiteral("Spc_poradnia"))
            .SetAsString(QStringLiteral("Poradnia kardiologiczna"));
        stany();
        EXPECT_TRUE(o->actZapisz->isEnabled());
        o->actZapisz->Execute();
        skierowanie = z.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        return true;
    });
    lista->actSkierowanie->Execute();
    ASSERT_GT(skierowanie, 0) << interakcja.Script().Messages().join(u';').toStdString();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT CHOROBA FROM Zlecenia WHERE KLUCZ = :k"), {skierowanie})
                  .toString()
                  .trimmed(),
              QStringLiteral("I50.0"));
    const TKvnParamList dane(
        Db().Select(QStringLiteral("SELECT DANE FROM Zlecenia WHERE KLUCZ = :k"), {skierowanie}).toString());
    EXPECT_EQ(dane.ReadAsString(QStringLiteral("Skierowanie"), QStringLiteral("Spc_pilnosc")),
              QStringLiteral("PILNE!"));
    EXPECT_EQ(dane.ReadAsString(QStringLiteral("Skierowanie"), QStringLiteral("Spc_rodzaj")),
              QStringLiteral("Proszę o udzielenie konsultacji specjalistycznej."));

    // Sent to P1, the referral names the chosen diagnosis.
    klucz = skierowanie;
    TfrmSkierowanie& o = Okno();
    Serwis().SetAnswer(QStringLiteral("zapisDokumentuSkierowania"),
                       P1Srodowisko::Zapis({}, QStringLiteral("KL-9"), QStringLiteral("9999")));
    Uruchom(o.actP1_specjalistyka);
    const QString dokument =
        Db().Select(QStringLiteral("SELECT DOKUMENT FROM Skierowania_P1 WHERE ZLECENIE = :k"), {klucz})
            .toString();
    EXPECT_TRUE(dokument.contains(QStringLiteral("I50.0"))) << dokument.toStdString();
    EXPECT_TRUE(dokument.contains(QStringLiteral("PILNE!"))) << "the urgency the doctor chose";
    EXPECT_TRUE(o.btnChoroba->isHidden()) << "a sent referral keeps its diagnosis";
    EXPECT_TRUE(o.rmkPodstawaPrzyjecia->Blokada());
}

// A ward stay's referral records no NFZ service of its own: "Dopisz" belongs to clinic visits.
TEST_F(SkierowanieTest, AWardReferralOffersNoNfzService) {
    TfrmSkierowanie& o = Okno();
    EXPECT_FALSE(o.actDopiszSwiadczenie->isVisible());
    o.DopiszSwiadczenie();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM Swiadczenia_pacjenta WHERE POBYT = :p"), {pobyt}), 0);
}

TEST_F(SkierowanieTest, PendingSendingReusesItsTaskId) {
    TfrmSkierowanie& o = Okno();
    Serwis().SetAnswer(QStringLiteral("zapisDokumentuSkierowania"),
                       P1Srodowisko::Zapis(QStringLiteral("T-1"), {}, {}));
    Uruchom(o.actP1_diagnostyka);
    EXPECT_TRUE(
        Ostatni().startsWith(QStringLiteral("Skierowanie zostało wysłane i oczekuje na akceptację w P1")));
    EXPECT_EQ(Zlecenie("P1_ID_ZADANIA || '/' || COALESCE(P1_STATUS, '-')"), QStringLiteral("T-1/-"));
    Serwis().SetAnswer(QStringLiteral("zapisDokumentuSkierowania"),
                       P1Srodowisko::Zapis({}, QStringLiteral("KL-2"), QStringLiteral("55")));
    Uruchom(o.actP1_ponowneWyslanie);
    EXPECT_EQ(p1->ZadaniaWyslane(), (QStringList{QString(), QStringLiteral("T-1")}));
    EXPECT_EQ(Zlecenie("COALESCE(P1_ID_ZADANIA, '-') || '/' || P1_STATUS || '/' || P1_RODZAJ"),
              QStringLiteral("-/WYSTAWIONE/DGN"));
}

// A failed sending stays failed; "Po błędzie" keeps the data while the platform cannot answer,
// clears them only when it says it has no such referral, and never drops a log row.
TEST_F(SkierowanieTest, FailedSendingIsSettledByReadingAfterTheError) {
    TfrmSkierowanie& o = Okno();
    Serwis().SetTryb(FakeP1Service::Tryb::BladWyniku);
    Uruchom(o.actP1_szpital);
    EXPECT_EQ(Zlecenie("P1_STATUS"), QStringLiteral("BŁĄD_WYSYŁKI"));
    EXPECT_EQ(Ostatni().section(u'\n', 0, 0),
              QStringLiteral("Wystąpiły błędy przy przetwarzaniu skierowania"));
    for (TKvnAction* a : {o.actP1_specjalistyka, o.actP1_diagnostyka, o.actP1_zabieg, o.actP1_szpital,
                          o.actP1_ponowneWyslanie, o.actP1_odczytSkierowania, o.actP1_anulowanie})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    Uruchom(o.actP1_PoBledzie);
    EXPECT_EQ(Zlecenie("P1_STATUS || '/' || P1_RODZAJ"), QStringLiteral("BŁĄD_WYSYŁKI/SZP"))
        << "the exchange failed";
    // P1 answers that it holds no such referral.
    Serwis().SetTryb(FakeP1Service::Tryb::Sukces);
    Serwis().SetAnswer(QStringLiteral("odczytDanychDostepowychSkierowania"), QString());
    Uruchom(o.actP1_PoBledzie);
    EXPECT_EQ(Zlecenie("COALESCE(P1_STATUS, '-') || '/' || COALESCE(P1_RODZAJ, '-')"), QStringLiteral("-/-"));
    EXPECT_EQ(Dziennik(), QStringLiteral("WYS:BŁĄD_WYSYŁKI,PBL:BŁĄD_WYSYŁKI,PBL:"));
    EXPECT_TRUE(o.actP1_specjalistyka->isEnabled()) << "it may be sent again";
}

// The platform accepted, then the database failed to store its answer: the sending and its log
// row are kept as a failed sending, and "Po błędzie" brings the identifiers from the platform.
TEST_F(SkierowanieTest, DatabaseFailureAfterAcceptanceKeepsTheSending) {
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_AWARIA 'Awaria zapisu'"));
    Db().Exec(
        QStringLiteral("CREATE TRIGGER T_TEST_AWARIA FOR ZLECENIA BEFORE UPDATE AS BEGIN IF (NEW.P1_KLUCZ = "
                       "'AWARIA') THEN EXCEPTION E_TEST_AWARIA; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_AWARIA"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_AWARIA"));
    });
    TfrmSkierowanie& o = Okno();
    Serwis().SetAnswer(QStringLiteral("zapisDokumentuSkierowania"),
                       P1Srodowisko::Zapis({}, QStringLiteral("AWARIA"), QStringLiteral("1")));
    Serwis().SetAnswer(QStringLiteral("odczytDanychDostepowychSkierowania"),
                       P1Srodowisko::DaneDostepowe(QStringLiteral("KL-3"), QStringLiteral("77")));
    Stany();
    interakcja.Script().AnswerNext(true);
    EXPECT_THROW(o.actP1_zabieg->Execute(), std::exception);
    EXPECT_EQ(Zlecenie("P1_STATUS"), QStringLiteral("BŁĄD_WYSYŁKI"));
    EXPECT_EQ(Dziennik(), QStringLiteral("WYS:BŁĄD_WYSYŁKI"));
    obj->dmZlecenia()->ZleceniaAnuluj();
    obj->dmZlecenia()->ZleceniaOtworz(klucz);
    Uruchom(o.actP1_PoBledzie);
    EXPECT_EQ(Zlecenie("P1_STATUS || '/' || P1_KLUCZ || '/' || P1_KOD_DOSTEPU"),
              QStringLiteral("WYSTAWIONE/KL-3/77"));
}

TEST_F(SkierowanieTest, StatusReadMovesTheOrderAndAProviderBlocksCancelling) {
    Db().Exec(
        QStringLiteral("UPDATE Zlecenia SET P1_STATUS = 'WYSTAWIONE', P1_KLUCZ = 'K', P1_KOD_DOSTEPU = '1', "
                       "P1_RODZAJ = 'SPC' WHERE KLUCZ = :k"),
        {klucz});
    TfrmSkierowanie& o = Okno();
    EXPECT_TRUE(o.actP1_anulowanie->isEnabled());
    const auto status = [this](const char* s) {
        Serwis().SetAnswer(QStringLiteral("odczytDokumentuSkierowania"),
                           P1Srodowisko::Odczyt(QString::fromLatin1(s)));
    };
    status("ZREALIZOWANE");
    Uruchom(o.actP1_odczytSkierowania);
    EXPECT_EQ(Zlecenie("STAN || '/' || CAST(WYK_DATA AS VARCHAR(30))"),
              QStringLiteral("W/2026-03-10 12:00:00.0000"));
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET P1_STATUS = 'WYSTAWIONE' WHERE KLUCZ = :k"), {klucz});
    obj->dmZlecenia()->ZleceniaOtworz(klucz);
    status("WYSTAWIONE");
    Uruchom(o.actP1_odczytSkierowania);
    EXPECT_EQ(Zlecenie("STAN || COALESCE(WYK_DATA, '-')"), QStringLiteral("D-"));
    status("U_REALIZATORA");
    Uruchom(o.actP1_odczytSkierowania);
    EXPECT_EQ(Zlecenie("STAN || P1_STATUS"), QStringLiteral("OU_REALIZATORA"));
    EXPECT_FALSE(o.actP1_anulowanie->isEnabled());
    EXPECT_EQ(Dziennik(), QStringLiteral("ODC:ZREALIZOWANE,ODC:WYSTAWIONE,ODC:U_REALIZATORA"));
}

// The document is shown from a folder of the window's own; the stylesheet takes only the file name
// the document gives, never a path out of the folder.
TEST_F(SkierowanieTest, ShowingTheDocumentStaysInAPrivateFolder) {
    // A referral sent before, its document in the log.
    Db().Exec(
        QStringLiteral("UPDATE Zlecenia SET P1_STATUS = 'WYSTAWIONE', P1_KLUCZ = 'K', P1_KOD_DOSTEPU = '1', "
                       "P1_RODZAJ = 'SPC' WHERE KLUCZ = :k"),
        {klucz});
    Db().Exec(
        QStringLiteral("INSERT INTO Skierowania_P1 (ZLECENIE, LP, OPERACJA, STATUS, DOKUMENT) VALUES (:k, 1, "
                       "'WYS', 'WYSTAWIONE', :d)"),
        {klucz, kDokument});
    TfrmSkierowanie& o = Okno();
    QStringList otwarte;
    KvnShell::Install([&otwarte](const QString& path, const QString&) {
        otwarte << path;
        return true;
    });
    const auto przywroc = qScopeGuard([] { KvnShell::Install(nullptr); });
    Uruchom(o.actP1_PokazDokument);
    EXPECT_EQ(Ostatni(), QStringLiteral("Brak w systemie transformaty dokumentów P1 (*.xsl)"));
    EXPECT_TRUE(otwarte.isEmpty());
    Db().Exec(QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = '<xsl:stylesheet/>'"));
    o.actP1_PokazDokument->Execute();
    const QString folder = o.FolderDokumentow();
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfoList pliki = QDir(folder).entryInfoList(QDir::Files);
    QStringList nazwy;
    for (const QFileInfo& f : pliki) {
        nazwy << (f.suffix() == u"xml" ? QStringLiteral("*.xml") : f.fileName());
        EXPECT_EQ(f.permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions())
            << f.fileName().toStdString();
    }
    nazwy.sort();
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("*.xml"), QStringLiteral("x.xsl")}));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("../../x.xsl"))));
    ASSERT_EQ(otwarte.size(), 1);
    EXPECT_TRUE(otwarte.first().startsWith(folder));
    for (const auto& [href, nazwa] :
         {std::pair{"../../x.xsl", "x.xsl"}, std::pair{"C:\\\\a\\\\y.xsl", "y.xsl"}, std::pair{"..", ""},
          std::pair{"dir/", ""}, std::pair{"p1.xsl", "p1.xsl"}})
        EXPECT_EQ(TfrmSkierowanie::NazwaArkusza(QString::fromLatin1(href)), QString::fromLatin1(nazwa))
            << href;
    delete okno.data();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "gone with the window";
}

// The order windows over a visit take the rights of the workstation the visit object works in:
// the referral asks the admission room's rights there, the admission order the ward's on a ward.
class PrawaOkienZlecenTest : public P1OknoTest<TfrmSkierowanie> {
protected:
    template <class TZlecenie> std::pair<QString, QString> PrawaOkna() {
        obj->dmZlecenia()->ZleceniaOtworz(klucz);
        QPointer<TZlecenie> z;
        OpenForm(
            z,
            {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Oddział")});
        const auto zwolnij = qScopeGuard([&z] { delete z.data(); });
        const TKvnParamList& p = z->ActionList()->Params;
        return {p.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA")),
                p.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("TYPDOTYCZY"))};
    }
};

TEST_F(PrawaOkienZlecenTest, TheWindowsTakeTheRightsOfTheWorkstation) {
    Db().Exec(
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, "
                       "TYP, RODZAJ, STAN, DATA) VALUES (:k, :p, :o, 1, :z, :z2, 7, 'G', 'J', 'D', :d)"),
        {klucz, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 9, 9)});
    Db().Exec(QStringLiteral(
                  "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (7, 'O', 'F', 'WROTNII', :z, 'WIZYTY', 'NEW')"),
              {kOddzial});
    using Prawa = std::pair<QString, QString>;
    const Prawa wrotnia{QStringLiteral("WROTNII"), QStringLiteral("I")};
    const Prawa oddzial{QStringLiteral("ODDZIALY"), QStringLiteral("O")};
    for (const auto& [stan, skierowanie, przyjecie] :
         {std::tuple{"WROTNIA", wrotnia, oddzial}, std::tuple{"ODDZIAL", oddzial, oddzial}}) {
        SCOPED_TRACE(stan);
        obj->SetState(QString::fromLatin1(stan));
        EXPECT_EQ(PrawaOkna<TfrmSkierowanie>(), skierowanie);
        EXPECT_EQ(PrawaOkna<TfrmZleceniePrzyjecia>(), przyjecie);
    }
}

} // namespace
