// The window of a referral taken from P1 for realisation, against the fake P1: the three
// messages, what they leave on the order and in its history, and the rights by workstation.

#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "hospital/stay/tests/SzpitalTestBed.h"
#include "orders/data/dZlecenia.h"
#include "orders/windows/fZleceniaOddzialu.h"
#include "p1/fSkierowaniaZP1.h"
#include "p1/tests/P1OknoTestBed.h"
#include "registers/visit/rPodstawaPrzyjecia.h"
#include "ui/actions/KvnAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/forms/KvnModal.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <QPlainTextEdit>

namespace {

// The stored referral as the download keeps it: the issuer's number and a title.
const QString kDokument = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet type=\"text/xsl\" href=\"p1.xsl\"?>"
    "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><id root=\"2.16.840.1.113883.3.4424.2.7.55.4.1\" "
    "extension=\"S0001\"/><title>Skierowanie do poradni specjalistycznej</title></ClinicalDocument>");

class SkierowaniaZP1Test : public P1OknoTest<TfrmSkierowaniaZP1> {
protected:
    void SetUp() override {
        P1OknoTest::SetUp();
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, TYP, "
                "RODZAJ, STAN, DATA, P1_RODZAJ, P1_STATUS, P1_KLUCZ) VALUES (:k, :p, :o, 1, :z, :z2, 7, "
                "'T', 'J', 'O', :d, 'P1_RL', 'U_REALIZATORA', 'KL-5')"),
            {klucz, kPacjent, pobyt, kOddzial, kOddzial, Chwila(2026, 3, 9, 9)});
        Db().Exec(QStringLiteral(
                      "INSERT INTO Skierowania_P1 (ZLECENIE, LP, OPERACJA, STATUS, DOKUMENT, KOMENTARZE) "
                      "VALUES (:k, 1, 'PRZ', 'U_REALIZATORA', :d, 'Przyjęto do realizacji')"),
                  {klucz, kDokument});
    }

    // Runs the message with the comment, answering yes to each question.
    void Wyslij(TKvnAction* a, const QString& komentarz, int pytania = 1) {
        Stany();
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        okno->Komentarz->setPlainText(komentarz);
        for (int i = 0; i < pytania; ++i)
            interakcja.Script().AnswerNext(true);
        a->Execute();
        Stany();
    }

    QString Komentarze(int lp) {
        return Db()
            .Select(QStringLiteral("SELECT KOMENTARZE FROM Skierowania_P1 WHERE ZLECENIE = :k AND LP = :lp"),
                    {klucz, lp})
            .toString();
    }
};

TEST_F(SkierowaniaZP1Test, TheStoredReferralFillsTheWindow) {
    TfrmSkierowaniaZP1& o = Okno();
    EXPECT_EQ(o.Pole(QStringLiteral("Tytul")), QStringLiteral("Skierowanie do poradni specjalistycznej"));
    EXPECT_EQ(o.WczesniejszeKomentarze->toPlainText(), QStringLiteral("Przyjęto do realizacji"));
    EXPECT_TRUE(o.actPokazSkierowanie->isEnabled());
    for (TKvnAction* a : {o.actBraki, o.actRezygnacjaZRealizacji, o.actZakonczenieRealizacji})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

// Blank lines count for nothing; five characters are the least a missing-documentation message
// carries, and a refused comment sends nothing.
TEST_F(SkierowaniaZP1Test, AMissingDocumentationMessageNeedsFiveCharacters) {
    TfrmSkierowaniaZP1& o = Okno();
    for (const char* krotki : {"abcd", "  \n \n  ", " ab\n c "}) {
        SCOPED_TRACE(krotki);
        EXPECT_THROW(Wyslij(o.actBraki, QString::fromLatin1(krotki)), EKvnError);
        EXPECT_TRUE(Serwis().Operations().isEmpty());
        EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA"));
    }
    Wyslij(o.actBraki, QStringLiteral("ab\ncde"));
    EXPECT_EQ(Ostatni(), QStringLiteral("Informację wysłano"));
    ASSERT_EQ(Serwis().Operations(),
              QStringList{QStringLiteral("przekazanieInformacjiOBrakachDokumentacjiSkierowania")});
    const QByteArray wyslane = Serwis().Requests().value(0);
    EXPECT_TRUE(wyslane.contains("<root xmlns=\"http://csioz.test/p1/wspolne/mt/v20180509\">"
                                 "2.16.840.1.113883.3.4424.2.7.55.4.1</root>"))
        << "the suffix once: " << wyslane.toStdString();
    EXPECT_TRUE(wyslane.contains("Informacja o brakach w dokumentacji\n\nab\ncde"));
    EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA,INF:U_REALIZATORA"));
    EXPECT_EQ(Zlecenie("STAN || P1_STATUS"), QStringLiteral("OU_REALIZATORA")) << "the order stays";
}

TEST_F(SkierowaniaZP1Test, ResignationAndEndMoveTheOrderAndCloseTheMessages) {
    {
        TfrmSkierowaniaZP1& o = Okno();
        Wyslij(o.actRezygnacjaZRealizacji, QStringLiteral("brak sprzętu"));
        EXPECT_EQ(Ostatni(), QStringLiteral("Wysłano informację o rezygnacji wykonania skierowania"));
        EXPECT_EQ(Zlecenie("STAN || '/' || P1_STATUS || '/' || CAST(WYK_DATA AS VARCHAR(30))"),
                  QStringLiteral("R/WYSTAWIONE/2026-03-10 12:00:00.0000"));
        EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA,REZ:WYSTAWIONE"));
        for (TKvnAction* a : {o.actBraki, o.actRezygnacjaZRealizacji, o.actZakonczenieRealizacji})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
    delete okno.data();
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET STAN = 'O', P1_STATUS = 'U_REALIZATORA' WHERE KLUCZ = :k"),
              {klucz});
    TfrmSkierowaniaZP1& o = Okno();
    // A short comment on the end asks whether to go on, and goes on when told so.
    Wyslij(o.actZakonczenieRealizacji, QStringLiteral("ok."), 2);
    EXPECT_EQ(interakcja.Script().Questions().mid(interakcja.Script().Questions().size() - 2),
              QStringList({QStringLiteral("Czy wysłać informację o zakończeniu realizacji skierowania ?"),
                           QStringLiteral("Brak/krótki komentarz\nCzy kontynuować wysyłkę ?")}));
    EXPECT_EQ(Zlecenie("STAN || '/' || P1_STATUS"), QStringLiteral("W/ZREALIZOWANE"));
    EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA,REZ:WYSTAWIONE,ZRZ:ZREALIZOWANE"));
    EXPECT_EQ(Serwis().Operations().value(1), QStringLiteral("zakonczenieRealizacjiSkierowania"));
}

TEST_F(SkierowaniaZP1Test, AnErrorAnswerLeavesNoRowAndASecondMessageCarriesTheFirst) {
    TfrmSkierowaniaZP1& o = Okno();
    Serwis().SetTryb(FakeP1Service::Tryb::BladWyniku);
    Serwis().SetWynik(QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWewnetrzny"), {},
                      QStringLiteral("Awaria"));
    Wyslij(o.actBraki, QStringLiteral("brak wyniku EKG"));
    EXPECT_EQ(Ostatni().section(u'\n', 0, 0), QStringLiteral("Wystąpiły błędy przy wysyłaniu do P1"));
    EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA")) << "nothing of a refused message is kept";

    Serwis().SetTryb(FakeP1Service::Tryb::Sukces);
    Wyslij(o.actBraki, QStringLiteral("brak wyniku EKG"));
    const QString pierwszy = Komentarze(2);
    EXPECT_EQ(pierwszy.section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("10.03.2026 12:00 -> lek. 1234567"));
    EXPECT_TRUE(pierwszy.endsWith(QStringLiteral("\r\n...\r\n\r\nPrzyjęto do realizacji")))
        << pierwszy.toStdString();
    Wyslij(o.actBraki, QStringLiteral("brak opisu RTG"));
    const QString drugi = Komentarze(3);
    EXPECT_TRUE(drugi.contains(QStringLiteral("\r\n\r\nbrak opisu RTG\r\n\r\n...\r\n\r\n") + pierwszy))
        << drugi.toStdString();
    EXPECT_EQ(o.WczesniejszeKomentarze->toPlainText(), QString(drugi).remove(u'\r'));
}

// P1 has been told: a database failing afterwards keeps the message's row, marked as on its way.
TEST_F(SkierowaniaZP1Test, ADatabaseFailureAfterTheAnswerKeepsTheMessagesRow) {
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_AWARIA 'Awaria zapisu'"));
    Db().Exec(
        QStringLiteral("CREATE TRIGGER T_TEST_AWARIA FOR ZLECENIA BEFORE UPDATE AS BEGIN IF (NEW.STAN = 'R') "
                       "THEN EXCEPTION E_TEST_AWARIA; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_AWARIA"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_AWARIA"));
    });
    TfrmSkierowaniaZP1& o = Okno();
    EXPECT_THROW(Wyslij(o.actRezygnacjaZRealizacji, QStringLiteral("brak sprzętu")), std::exception);
    EXPECT_EQ(Serwis().Operations(), QStringList{QStringLiteral("rezygnacjaZRealizacjiSkierowania")});
    EXPECT_EQ(Dziennik(), QStringLiteral("PRZ:U_REALIZATORA,REZ:") + TfrmSkierowaniaZP1::kWysylanie);
    EXPECT_EQ(Zlecenie("STAN"), QStringLiteral("O"));
}

TEST_F(SkierowaniaZP1Test, ARefusedReferralOnlyShowsItsData) {
    Db().Exec(QStringLiteral("UPDATE Zlecenia SET P1_RODZAJ = 'P1_OD' WHERE KLUCZ = :k"), {klucz});
    TfrmSkierowaniaZP1& o = Okno();
    EXPECT_TRUE(o.actPokazSkierowanie->isEnabled());
    for (TKvnAction* a : {o.actBraki, o.actRezygnacjaZRealizacji, o.actZakonczenieRealizacji})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(SkierowaniaZP1Test, RightsFollowTheWorkstation) {
    // The admission room's right on this unit: without it the window refuses to open there.
    Db().Exec(QStringLiteral(
                  "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (7, 'O', 'F', 'WROTNII', :z, 'WIZYTY', 'NEW')"),
              {kOddzial});
    for (const auto& [stan, zakladka, dotyczy] :
         {std::tuple{"WROTNIA", "WROTNII", "I"}, std::tuple{"ODDZIAL", "ODDZIALY", "O"}}) {
        SCOPED_TRACE(stan);
        obj->SetState(QString::fromLatin1(stan));
        TfrmSkierowaniaZP1& o = Okno();
        EXPECT_EQ(
            o.ActionList()->Params.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("ZAKLADKA")),
            QString::fromLatin1(zakladka));
        EXPECT_EQ(
            o.ActionList()->Params.ReadAsString(QStringLiteral("USERRIGHTS"), QStringLiteral("TYPDOTYCZY")),
            QString::fromLatin1(dotyczy));
        delete okno.data();
    }
}

// The ward's orders list opens a type 'T' order in this window, with the admission basis edited on
// the order's own row and the payer's branch named by the dictionary.
TEST_F(SkierowaniaZP1Test, TheWardOrdersListOpensATypeTOrderHere) {
    program->SetDictionary(QString(), QStringLiteral("KasyChorych"),
                           QStringLiteral("06=Małopolski OW NFZ\n07=Mazowiecki OW NFZ"), aplmClear);
    Db().Exec(QStringLiteral("UPDATE Skierowania_P1 SET DOKUMENT = :d WHERE ZLECENIE = :k"),
              {QString(kDokument).replace(
                   QStringLiteral("</ClinicalDocument>"),
                   QStringLiteral("<participant><templateId root=\"2.16.840.1.113883.3.4424.13.10.2.19\"/>"
                                  "<associatedEntity><id root=\"2.16.840.1.113883.3.4424.3.1\" "
                                  "extension=\"07\"/></associatedEntity></participant></ClinicalDocument>")),
               klucz});
    QPointer<TfrmZleceniaOddzialu> lista;
    OpenForm(lista,
             {.ParamObject = obj.get(), .ZakladOrg = kOddzial, .NazwaZakladuOrg = QStringLiteral("Oddział")});
    const auto zamknij = qScopeGuard([&lista] { delete lista.data(); });
    lista->OtworzZlecenia();
    ASSERT_TRUE(obj->dmZlecenia()->Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz));
    lista->KvnTestForm();
    lista->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(lista->actOpisZlecenia->isEnabled());
    KvnModalScope modalne;
    modalne.Next([this](QWidget& w) {
        auto* o = dynamic_cast<TfrmSkierowaniaZP1*>(&w);
        EXPECT_NE(o, nullptr) << "opened " << w.metaObject()->className();
        if (!o)
            return false;
        EXPECT_EQ(o->Pole(QStringLiteral("Tytul")),
                  QStringLiteral("Skierowanie do poradni specjalistycznej"));
        EXPECT_EQ(o->OddzialNFZ->Value(), QStringLiteral("07"));
        EXPECT_EQ(o->OddzialNFZ->currentText(), QStringLiteral("Mazowiecki OW NFZ"));
        EXPECT_FALSE(o->OddzialNFZ->isEnabled());
        TrmkPodstawaPrzyjecia& podstawa = *o->rmkPodstawaPrzyjecia;
        EXPECT_EQ(podstawa.dsPodstawa()->DataSet(), o->dmZlecenia()->Zlecenia());
        EXPECT_EQ(podstawa.dsUbezpieczenie()->DataSet(), o->dmZlecenia()->Zlecenia());
        EXPECT_FALSE(podstawa.lblUwagi->isVisibleTo(o));
        EXPECT_FALSE(podstawa.btnSkierowanieP1->isVisibleTo(o));
        EXPECT_EQ(o->dmZlecenia()->Zlecenia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);
        return false;
    });
    lista->actOpisZlecenia->Execute();
    EXPECT_EQ(modalne.Runs(), 1);
}

} // namespace
