#include "invoicing/tests/SprzedazZakupyTestBed.h"

#include "accounting/oAutomaty.h"
#include "invoicing/wAktualizacjaVatSprzedazyZakupu.h"
#include "platform/firebird/FbStatement.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/tmpKvnForm.h"

#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Sales registers whose definition lines take amounts of invoice lines by code, percent, VAT
// month and rate.
class DekretacjaSpecyfikacjiTest : public SprzedazZakupyTest {
protected:
    static void SetUpTestSuite() {
        SprzedazZakupyTest::SetUpTestSuite();
        SessionDatabase& db = *database;
        const struct {
            int definicja;
            const char* dekretacja[3];
        } definicje[] = {
            {150, {"Kwota=N_\r\nProcent=30", "Kwota=N_\r\nProcent=70", nullptr}},
            {151, {"Kwota=N_\r\nProcent=33,33", "Kwota=N_\r\nProcent=33,33", "Kwota=N_\r\nProcent=33,33"}},
            {152, {"Kwota=N_\r\nProcent=33,33", "Kwota=N_\r\nProcent=33,33", "Kwota=N_\r\nProcent=33,34"}},
            {153, {"Kwota=N_\r\nMiesiacVat=+", "Kwota=NA", "Kwota=V_"}},
            {154, {"Kwota=-11", "Kwota=PV_", "Kwota=N_"}},
        };
        // 155 spreads the net over the units of the auxiliary register EW5 of the month.
        db.Exec(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (155, :r, "
            "'F', 'F', 'XXX', 'Sprzedaż')",
            {Rok});
        db.Exec(
            "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, "
            "TYPDOTYCZY, DANE) VALUES (155, :r, 1, 'A', 'KEM', '201-01', 'W', 'M', :dane)",
            {Rok, QStringLiteral("[Dekretacja]\r\nKwota=N_\r\nEwidencjaPomocnicza=EW5\r\n")});
        db.Exec("INSERT INTO DefEwidencjiPomocniczej (IDENT, TYP) VALUES ('EW5', 'M')");
        for (const auto& [zaklad, ilosc] : {std::pair{1, 3}, std::pair{2, 1}})
            db.Exec("INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('EW5', :z, "
                    ":r, 5, "
                    ":i)",
                    {zaklad, Rok, ilosc});
        for (const auto& d : definicje) {
            db.Exec("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                    "(:k, :r, 'F', "
                    "'F', 'XXX', 'Sprzedaż')",
                    {d.definicja, Rok});
            for (int lp = 0; lp < 3 && d.dekretacja[lp]; ++lp)
                db.Exec(
                    "INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, "
                    "STRONA, "
                    "DANE) VALUES (:d, :r, :lp, :i, 'Ksg', '201-01', 'W', :dane)",
                    {d.definicja, Rok, lp + 1, QString(QChar(u'A' + lp)),
                     QStringLiteral("[Dekretacja]\r\n") + QString::fromLatin1(d.dekretacja[lp]) + "\r\n"});
        }
    }

    // The accumulated amount of each definition line.
    QStringList Kwoty() {
        QStringList w;
        TOpisDefDokksiegowego& def = *modul->OpisDefDokksiegowego();
        for (const auto& p : def.Skladniki)
            w << def.DaneDoKsiegowania(*p).Kwota.ToString();
        return w;
    }

    void Dekretuj(int tryb) {
        TRekordSpecyfikacji r;
        dm->SpecyfikacjaDoRekordu(r);
        dm->NaglowekDoRekordu(r);
        dm->DekretujSpecyfikacje(tryb, r, nullptr, {});
    }
};

TEST_F(DekretacjaSpecyfikacjiTest, ADefinitionLineTakesItsAmountItsShareAndItsSign) {
    const struct {
        int definicja;
        const char* netto;
        int lpOryginalu;
        int vatMiesiac;
        const char* typVat;
        int cennik;
        const char* oczekiwane;
    } przypadki[] = {
        {150, "100.01", 0, 5, "A", 0, "30 70.01"},
        {151, "100", 0, 5, "A", 0, "33.33 33.33 33.33"},
        {152, "100", 0, 5, "A", 0, "33.33 33.33 33.34"},
        // "+" only with a later VAT month; "NA" only the lines of rate A.
        {153, "100", 0, 5, "A", 0, "0 100 23"},
        {153, "100", 0, 6, "B", 0, "100 0 8"},
        // A mirrored line posts the signed codes negated, the customs base unsigned.
        {154, "100", 1, 5, "A", -11, "-100 40 -100"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.definicja);
        Nowy(p.definicja, [&](TKvnClientDataSet& h) {
            h.FieldByName("VATMIESIAC").SetAsInteger(p.vatMiesiac);
            h.FieldByName("UC_SAD").SetAsString("SAD/1");
            h.FieldByName("UC_PODSTAWA_VAT").SetAsCurrency(K("40"));
        });
        modul->OpisDefDokksiegowego()->WyczyscKsiegowania(false);
        const KvnCurrency netto = K(p.netto);
        const KvnCurrency vat =
            KvnCurrency::FromDouble(netto.ToDouble() * (p.typVat == QLatin1String("A") ? 0.23 : 0.08))
                .Rounded();
        QVariantList pola;
        Linia({{"TYPVAT", p.typVat},
               {"LPORYGINALU", p.lpOryginalu > 0 ? QVariant(p.lpOryginalu) : QVariant()},
               {"CENNIK", p.cennik != 0 ? QVariant(p.cennik) : QVariant()},
               {"NETTO", netto.ToDouble()},
               {"VAT", vat.ToDouble()},
               {"BRUTTO", (netto + vat).ToDouble()}});
        Dekretuj(1);
        EXPECT_EQ(Kwoty().join(u' '), QString::fromLatin1(p.oczekiwane));
        if (p.cennik == -11) {
            for (const auto& s : modul->OpisDefDokksiegowego()->Skladniki)
                EXPECT_EQ(modul->OpisDefDokksiegowego()->DaneDoKsiegowania(*s).Symbol,
                          QStringLiteral("SAD/1"));
        }
        // The same snapshot taken back leaves every accumulator where it was.
        Dekretuj(-1);
        for (const QString& k : Kwoty())
            EXPECT_EQ(k, QStringLiteral("0"));
    }
}

TEST_F(DekretacjaSpecyfikacjiTest, TheVatRebuildGivesWhatTheLineSavesLeftAndRollsBackWhole) {
    const auto stan = [&](int dokument) {
        FbStatement s(
            Db().Connection(),
            "SELECT CAST(P.NETTO AS VARCHAR(30)) || '/' || CAST(P.VAT AS VARCHAR(30)) || '/' || P.TYPVAT "
            "FROM "
            "PozycjeRejestruVAT P JOIN RejestryVAT R ON R.KLUCZ = P.REJESTR WHERE R.DOKUMENT = :d ORDER BY "
            "P.TYPVAT, P.LP");
        s.SetParam(0, dokument);
        s.Execute();
        QStringList w;
        while (s.Fetch())
            w << s.Value(0).toString();
        FbStatement d(Db().Connection(), "SELECT DANE FROM DokumentyKsiegowe WHERE KLUCZ = :d");
        d.SetParam(0, dokument);
        d.Execute();
        d.Fetch();
        const TKvnParamList dane(d.Value(0).toString());
        for (const char* stawka : {"A", "B"})
            w << dane.ReadAsString("Netto", stawka) + u'|' + dane.ReadAsString("Vat", stawka);
        return w.join(u' ');
    };
    modul->SetMiesiac(6);
    QList<int> dokumenty;
    for (int i = 0; i < 3; ++i) {
        modul->SetMiesiac(6);
        modul->SetDefinicjaDokKsiegowego(101);
        modul->SetKluczDokumentu(0);
        modul->DokumentyZapisz();
        dokumenty << modul->KluczDokumentu();
        dm->SpecyfikacjaFakturyOtworz(dokumenty.last(), false);
        Linia({{"TYPVAT", "A"}, {"NETTO", 100 + i}, {"VAT", 23}, {"BRUTTO", 123 + i}});
        Linia({{"TYPVAT", "B"}, {"LPORYGINALU", 1}, {"NETTO", 10}, {"VAT", 0.8}, {"BRUTTO", 10.8}});
    }
    QStringList przed;
    for (const int d : dokumenty)
        przed << stan(d);

    // A line outside the settlement is taken by the rebuild too.
    Db().Exec("INSERT INTO SpecyfikacjaFaktury (DOKUMENT, LP, TYPVAT, DO_FRY, NETTO, VAT, BRUTTO) VALUES "
              "(:d, 3, 'A', "
              "'N', 1, 0.23, 1.23)",
              {dokumenty[0]});
    Db().Exec("DELETE FROM PozycjeRejestruVAT");
    modul->SetMiesiac(6);
    modul->SetDefinicjaDokKsiegowego(101);
    QPointer<TwrkAktualizacjaVatSprzedazyZakupu> okno;
    OpenForm(okno, {.Args = {QStringLiteral("101=Faktury sprzedaży")}, .ParamObject = dm.get()});
    ASSERT_TRUE(okno);
    EXPECT_EQ(okno->Rejestr->text(), QStringLiteral("Faktury sprzedaży"));
    EXPECT_EQ(okno->Rok->text(), QString::number(Rok));
    const auto uruchom = [&] {
        rozmowa.Script().AnswerNext(true);
        try {
            okno->actDBExecute->Execute();
        } catch (...) {
            ADD_FAILURE() << rozmowa.Script().Questions().join(u'|').toStdString() << " / "
                          << rozmowa.Script().Messages().join(u'|').toStdString();
            throw;
        }
    };
    uruchom();
    EXPECT_EQ(okno->LinieUwag().size(), 3) << okno->LinieUwag().join(u'|').toStdString();
    EXPECT_TRUE(okno->LinieUwag().value(0).endsWith(QStringLiteral(" - zaktualizowano")));
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    EXPECT_NE(stan(dokumenty[0]), przed[0]) << "the unsettled line entered";
    EXPECT_EQ(stan(dokumenty[1]), przed[1]);
    EXPECT_EQ(stan(dokumenty[2]), przed[2]);
    Db().Exec("DELETE FROM SpecyfikacjaFaktury WHERE DOKUMENT = :d AND LP = 3", {dokumenty[0]});
    uruchom();
    EXPECT_EQ(stan(dokumenty[0]), przed[0]);
    // Afterwards the module opens a document as before: with its posting lines, and with the
    // header's view of the per-rate amounts following DANE again.
    EXPECT_FALSE(modul->PrzeliczenieVAT());
    modul->SetKluczDokumentu(dokumenty[1]);
    EXPECT_TRUE(modul->PozDokumentowKsiegowych()->Active());
    ASSERT_TRUE(modul->DKNettoVatBrutto.Active());
    EXPECT_EQ(modul->DKNettoVatBrutto.RecordCount(), 2);
    modul->DokumentyWyczysc();

    // The third document is held by another workstation's write: nothing of the run stays.
    Db().Exec("DELETE FROM PozycjeRejestruVAT");
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    inna.StartTransaction();
    auto q = inna.NewQuery();
    const int rejestr =
        Db().Count("SELECT KLUCZ FROM RejestryVAT WHERE DOKUMENT = :d AND WERSJA = 0", {dokumenty[2]});
    inna.QuickExecSQL(
        *q, {QStringLiteral("INSERT INTO PozycjeRejestruVAT (KLUCZ, REJESTR, LP) VALUES (-1, :r, 1)")},
        {rejestr});
    rozmowa.Script().AnswerNext(true);
    try {
        okno->actDBExecute->Execute();
    } catch (const std::exception&) {
        // The run's error reaches the window; what counts is what stays stored.
    }
    EXPECT_FALSE(baza.InTransaction());
    inna.RollbackTransaction();
    delete okno.data();
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PozycjeRejestruVAT"), 0);
}

// While a whole invoice is posted each auxiliary register is read once for all its lines; line by
// line it is read at each snapshot.
TEST_F(DekretacjaSpecyfikacjiTest, AWholeInvoicePostingReadsEachAuxiliaryRegisterOnce) {
    Nowy(155);
    Linia({{"TYPVAT", "A"}, {"NETTO", 100.0}, {"VAT", 23.0}, {"BRUTTO", 123.0}});
    TOpisDefDokksiegowego& def = *modul->OpisDefDokksiegowego();
    const auto jednostki = [&] {
        QStringList w;
        for (const auto& p : def.DaneDoKsiegowania(*def.Skladniki.at(0)).Pozycje)
            w << QStringLiteral("%1:%2").arg(p->Dotyczy).arg(p->Wspolczynnik.ToString());
        return w.join(u' ');
    };
    const auto ilosc = [&](int wartosc) {
        Db().Exec("UPDATE EwidencjaPomocnicza SET ILOSC = :i WHERE IDENT = 'EW5' AND ZAKLAD = 2", {wartosc});
    };
    const struct {
        bool calosc;
        const char* oczekiwane;
    } cases[] = {{true, "1:6 2:2"}, {false, "1:6 2:6"}};
    for (const auto& c : cases) {
        ilosc(1);
        def.WyczyscKsiegowania(false);
        dm->DekretacjaCalejFaktury(c.calosc);
        Dekretuj(1);
        ilosc(5);
        Dekretuj(1);
        dm->DekretacjaCalejFaktury(false);
        EXPECT_EQ(jednostki(), QString::fromLatin1(c.oczekiwane)) << c.calosc;
        EXPECT_EQ(def.DaneDoKsiegowania(*def.Skladniki.at(0)).Kwota.ToString(), QStringLiteral("200"));
    }
    ilosc(1);
}

} // namespace
