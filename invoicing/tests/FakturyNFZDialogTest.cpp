#include "invoicing/nfz/gFakturyNFZ.h"
#include "invoicing/tests/TworzenieFakturNFZTestBed.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPeriods.h"
#include "invoicing/tests/OknoFakturSprzedazy.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// The sales invoice window, counting the dialog's calls of its binding and posting.
class OknoFaktur : public OknoFakturSprzedazy {
public:
    void PodlaczDaneKontrahenta() override {
        ++Podlaczenia;
        TfrmFakturyZakupyTemplate::PodlaczDaneKontrahenta();
    }
    void DekretacjaDokumentu() override {
        ++Dekretacje;
        TfrmFakturyZakupyTemplate::DekretacjaDokumentu();
    }
    int Podlaczenia = 0;
    int Dekretacje = 0;
};

class FakturyNFZDialog : public TworzenieFakturNFZTest {
protected:
    static constexpr int UmowaBezSzablonow = 902;
    static constexpr int Umowa2012 = 903;
    static constexpr int Umowa2027 = 904;

    static void SetUpTestSuite() {
        TworzenieFakturNFZTest::SetUpTestSuite();
        for (const auto& [k, rok] :
             {std::pair{UmowaBezSzablonow, Rok}, std::pair{Umowa2012, 2012}, std::pair{Umowa2027, Rok + 1}})
            Wstaw(QStringLiteral(
                      "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA, KOD_PLATNIKA) "
                      "VALUES (:k, 1, :n, :r, '01', '12')"),
                  {k, QStringLiteral("U-%1").arg(k), rok});
        Wstaw(QStringLiteral(
                  "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, WYROZNIK, ZAKLAD, PUNKTY, OPLATA_PACJENTA) "
                  "VALUES (940, 1, :z, 3, 0)"),
              {Poradnia});
        Wstaw(QStringLiteral("UPDATE DefinicjeDokKsiegowych SET DANE = :d WHERE KLUCZ = 101"),
              {QStringLiteral("[RodzajeFaktur]\r\nFV=Faktura VAT\r\nRN=Rachunek\r\n")});
        // The register's posting line takes the net amount of each invoice line.
        Wstaw(QStringLiteral(
                  "UPDATE PozDefinicjiDokKsiegowych SET OPERACJA = 'Ksg', DANE = :d WHERE DEFINICJA = 101 "
                  "AND LP = 1"),
              {QStringLiteral("[Dekretacja]\r\nKwota=N_\r\n")});
        int klucz = 950;
        const auto rozliczenie = [&klucz](int umowa, int szablon, int kor, int miesiac, int typ,
                                          const char* pop) {
            Wstaw(QStringLiteral(
                      "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA_NFZ, "
                      "SZABLON_RACHUNKU, SZABLON_KOR, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, "
                      "MIESIAC, TYP_DOKUMENTU, POPRAWNOSC) VALUES (:k, 940, :u, :s, :kor, '1', :p, 1, 5, "
                      ":m, :t, :pop)"),
                  {klucz++, umowa, szablon, kor, ProduktSwiadczen, miesiac, typ, QString::fromLatin1(pop)});
        };
        rozliczenie(Umowa, 120, 0, 5, 1, "00");
        rozliczenie(Umowa, 131, 120, 5, 2, "06");
        rozliczenie(Umowa, 140, 120, 5, 2, "06");
        // A correction template of April (an earlier month), and one of June (a later one).
        rozliczenie(Umowa, 155, 120, 4, 2, "01");
        rozliczenie(Umowa, 156, 120, 6, 2, "00");
        rozliczenie(UmowaBezSzablonow, 600, 0, 5, 1, "00");
        rozliczenie(Umowa2027, 700, 0, 5, 1, "00");
        WstawKomunikat(1, 51, Rok, 5, Komunikat(NumerUmowy, Rok, 5));
        WstawKomunikat(2, 52, Rok, 5, Komunikat("U-902", Rok, 5));
        // A corrected message of May that the register keeps under March.
        WstawKomunikat(3, 53, Rok, 3, Komunikat(NumerUmowy, Rok, 5, true));
        // A message of June whose product the contract lacks in June.
        WstawKomunikat(5, 55, Rok, 6, Komunikat(NumerUmowy, Rok, 6));
    }

    void SetUp() override {
        TworzenieFakturNFZTest::SetUp();
        modul->SetMiesiac(5);
        modul->SetDefinicjaDokKsiegowego(101);
        program->UserId = QStringLiteral("SYSDBA");
        program->UserKey = module->UserKey();
        program->SetProcessedYear(Rok);
        program->SetProcessedMonth(5);
        OpenForm(okno);
        okno->dmDokumentyKsiegowe()->TestyPoprawnosci = false;
        okno->PobierzWykazDefinicji(Rok, QStringLiteral("F"), {});
        okno->SetMiesiac(5);
        okno->SetDefinicjaDokKsiegowego(101);
        okno->Podlaczenia = 0;
    }
    void TearDown() override {
        d.reset();
        delete okno.data();
        TworzenieFakturNFZTest::TearDown();
    }

    TdlgFakturyNFZ& Otworz(int rodzaj, int miesiac = 5, int rok = Rok) {
        d = std::make_unique<TdlgFakturyNFZ>();
        d->SetArgs({rok, miesiac, rodzaj});
        d->ParamObject = okno.data();
        d->Install();
        return *d;
    }

    static QStringList Klucze(const QComboBox* c) {
        QStringList w;
        for (int i = 0; i < c->count(); ++i)
            w << c->itemData(i).toString();
        return w;
    }
    static void Wybierz(QComboBox* c, const QString& klucz) {
        const int i = c->findData(klucz);
        ASSERT_GE(i, 0) << klucz.toStdString();
        c->setCurrentIndex(i);
    }
    bool Gotowe() {
        d->TestujStany();
        return d->GetFormState(QStringLiteral("DATA_EXISTS"));
    }
    // The document the dialog made, as the window's module holds it.
    int Utworzony() { return okno->dmDokumentyKsiegowe()->KluczDokumentu(); }
    int Dokumenty() { return Db().Count(QStringLiteral("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE")); }
    void Utworz() {
        ASSERT_TRUE(Gotowe());
        rozmowa.Script().AnswerNext(true);
        d->acnUtworz->Execute();
    }
    // "Utwórz" answered yes and refused: the error's text.
    QString Odmowa() {
        EXPECT_TRUE(Gotowe());
        rozmowa.Script().AnswerNext(true);
        try {
            d->acnUtworz->Execute();
        } catch (const EKvnError& e) {
            return e.Message();
        }
        return QStringLiteral("(utworzono)");
    }
    // A stored document of a template of the contract, optionally correcting another.
    int Dokument(int szablon, int koryguje = 0, const char* kapitacja = "N", int umowa = Umowa) {
        const int k = Nowy(101, [&](TKvnClientDataSet& h) {
            h.FieldByName(QStringLiteral("SZABLON_RACH_NFZ")).SetAsInteger(szablon);
            h.FieldByName(QStringLiteral("UMOWA_NFZ")).SetAsInteger(umowa);
            h.FieldByName(QStringLiteral("KAPITACJA")).SetAsString(QString::fromLatin1(kapitacja));
            h.FieldByName(QStringLiteral("ROK_ROZL_NFZ")).SetAsInteger(Rok);
            h.FieldByName(QStringLiteral("MIESIAC_ROZL_NFZ")).SetAsInteger(5);
            if (koryguje)
                h.FieldByName(QStringLiteral("VATORYGKLUCZ")).SetAsInteger(koryguje);
        });
        return k;
    }

    QPointer<OknoFaktur> okno;
    std::unique_ptr<TdlgFakturyNFZ> d;
};

TEST_F(FakturyNFZDialog, ContractsAreOfferedByWhatTheChoiceNeeds) {
    Dokument(600, 0, "N", UmowaBezSzablonow);
    TdlgFakturyNFZ& f = Otworz(1);
    const QString bez = QStringLiteral("902/1");
    EXPECT_FALSE(Klucze(f.Umowa).contains(bez));
    EXPECT_TRUE(Klucze(f.Umowa).contains(QStringLiteral("900/2")));
    // Only the highest annex, until every version is asked for.
    EXPECT_FALSE(Klucze(f.Umowa).contains(QStringLiteral("900/1")));
    f.OstatniaWersja->setChecked(false);
    EXPECT_TRUE(Klucze(f.Umowa).contains(QStringLiteral("900/1")));
    EXPECT_TRUE(Klucze(f.Umowa).contains(QStringLiteral("900/2")));
    for (QCheckBox* c : {f.cbxRyczalt, f.cbxReczna, f.cbxFktUzupelniajaca}) {
        c->setChecked(true);
        EXPECT_TRUE(Klucze(f.Umowa).contains(bez)) << c->objectName().toStdString();
        c->setChecked(false);
        EXPECT_FALSE(Klucze(f.Umowa).contains(bez));
    }
    Wybierz(f.Kapitacja, QStringLiteral("T"));
    EXPECT_TRUE(Klucze(f.Umowa).contains(bez));
    // The original's template list: the month's originals without a document.
    Wybierz(f.Kapitacja, QStringLiteral("N"));
    Wybierz(f.Umowa, QStringLiteral("900/1"));
    EXPECT_EQ(Klucze(f.SzablonRachunku), QStringList{QStringLiteral("120/1/0")});
    EXPECT_TRUE(Gotowe());
}

// The window binds the NFZ branch's firm with its payment data and posts the new invoice.
TEST_F(FakturyNFZDialog, TheWindowBindsTheBranchsFirmAndPostsTheInvoice) {
    constexpr int Oddzial = 8301;
    Db().Exec("INSERT INTO Firmy (KLUCZ, NAZWA, DANE) VALUES (:k, 'Oddział NFZ', :d)",
              {Oddzial, QStringLiteral("[Ogolne]\r\nTypPlatnosci=P\r\nTerminPlat=45\r\n")});
    TKvnParamList& zmienne = PodmiotVariables(okno->dmDokumentyKsiegowe()->Podmiot());
    zmienne.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("OddzialNFZ"), Oddzial);
    const auto przywroc =
        qScopeGuard([&zmienne] { zmienne.DelKey(QStringLiteral("Firma"), QStringLiteral("OddzialNFZ")); });
    int nowy = 0;
    // The invoice of template 120 goes, so that the other cases still find the template free.
    const auto sprzatnij = qScopeGuard([&] {
        for (const char* t : {"SPECYFIKACJAFAKTURY", "POZDOKUMENTOWKSIEGOWYCH", "DOKUMENTYKSIEGOWE"})
            Db().Exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = :k")
                    .arg(QString::fromLatin1(t), QString::fromLatin1(t[0] == 'D' ? "KLUCZ" : "DOKUMENT")),
                {nowy});
    });
    TdlgFakturyNFZ& f = Otworz(1);
    f.OstatniaWersja->setChecked(false);
    Wybierz(f.Umowa, QStringLiteral("900/1"));
    Utworz();
    nowy = Utworzony();
    ASSERT_GT(nowy, 0);
    EXPECT_EQ(okno->Podlaczenia, 1);
    EXPECT_EQ(okno->Dekretacje, 1);
    EXPECT_EQ(okno->objFinanse()->Firma(), Oddzial);
    const auto wartosc = [&](const char* kol) {
        return Db()
            .Select(QStringLiteral("SELECT %1 FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k").arg(kol), {nowy})
            .toString();
    };
    EXPECT_EQ(wartosc("FIRMA"), QString::number(Oddzial));
    EXPECT_EQ(wartosc("TERMIN_PLAT"), u"45");
    EXPECT_EQ(
        TKvnParamList(wartosc("DANE")).ReadAsString(QStringLiteral("Ogolne"), QStringLiteral("TypPlatnosci")),
        u"P");
    // One line of 5 points at 10 each.
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT CAST(COALESCE(SUM(WINIEN), 0) AS VARCHAR(30)) FROM "
                                         "POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = :k"),
                          {nowy})
                  .toString(),
              Db().Select(QStringLiteral("SELECT CAST(SUM(NETTO) AS VARCHAR(30)) FROM SPECYFIKACJAFAKTURY "
                                         "WHERE DOKUMENT = :k"),
                          {nowy})
                  .toString());
    EXPECT_GT(Db().Count(QStringLiteral("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = :k"),
                         {nowy}),
              0);
}

TEST_F(FakturyNFZDialog, ACorrectionContinuesTheChainOfItsOriginal) {
    const int d120 = Dokument(120);
    Linia({{"TYPVAT", "A"}, {"ILOSC", 5}, {"CENA", 10}, {"NETTO", 50}, {"VAT", 11.5}, {"BRUTTO", 61.5}});
    Dokument(131, d120);
    const int d140 = Dokument(140, d120);
    Linia({{"TYPVAT", "A"}, {"ILOSC", 15}, {"CENA", 10}, {"NETTO", 150}, {"VAT", 34.5}, {"BRUTTO", 184.5}});
    Linia({{"TYPVAT", "A"}, {"ILOSC", 1}, {"CENA", 10}, {"NETTO", 10}, {"VAT", 2.3}, {"BRUTTO", 12.3}});

    TdlgFakturyNFZ& f = Otworz(2);
    f.OstatniaWersja->setChecked(false);
    Wybierz(f.Umowa, QStringLiteral("900/1"));
    // May and the earlier months; June's template is not offered.
    EXPECT_EQ(Klucze(f.SzablonRachunku), (QStringList{QStringLiteral("155/1/120")}));
    EXPECT_EQ(f.FListaSzablonowOrg, u"120, 131, 140");
    EXPECT_EQ(f.vOryginal, d140);
    EXPECT_EQ(f.vKluczOrg, d120);
    EXPECT_TRUE(f.OpisFakturyOrg->text().endsWith(u"(rachunek: 140)"));
    Utworz();
    EXPECT_EQ(okno->Dekretacje, 1);
    EXPECT_EQ(okno->Podlaczenia, 1);
    const int nowy = Utworzony();
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT VATORYGKLUCZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"), {nowy}),
        d120);
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT NFZ_PRZYCZYNA_KOREKTY FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"),
                    {nowy})
            .toString(),
        u"wystornowane");
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT VATKOREKTA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"), {nowy})
                  .toString(),
              u"T");
    // The "was" lines are those of the 140 document; the new line sums the points of 120, 131,
    // 140 and 155 (four rows of 5 points).
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = :k AND "
                                        "LPORYGINALU IS NOT NULL"),
                         {nowy}),
              2);
    EXPECT_DOUBLE_EQ(
        Db().Select(QStringLiteral("SELECT ILOSC FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = :k AND "
                                   "LPORYGINALU IS NULL AND AUTOMAT = 'T'"),
                    {nowy})
            .toDouble(),
        20);
}

TEST_F(FakturyNFZDialog, TheHeaderFollowsTheKindOfInvoice) {
    struct Przypadek {
        int umowa;
        int rok;
        QCheckBox* TdlgFakturyNFZ::*pole;
        const char* typ;
        const char* kapitacja;
        const char* oddzial;
    };
    const Przypadek przypadki[] = {
        {Umowa, Rok, &TdlgFakturyNFZ::cbxReczna, "11", "N", "01"},
        {Umowa2012, 2012, &TdlgFakturyNFZ::cbxReczna, "1", "N", "12"},
        {Umowa, Rok, &TdlgFakturyNFZ::cbxRyczalt, "11", "R", "01"},
        {Umowa, Rok, &TdlgFakturyNFZ::cbxFktUzupelniajaca, "11", "N", "01"},
    };
    for (const Przypadek& p : przypadki) {
        TdlgFakturyNFZ& f = Otworz(1, 5, p.rok);
        (f.*p.pole)->setChecked(true);
        f.OstatniaWersja->setChecked(false);
        // The register's kinds of invoice; none chosen leaves the header's own.
        ASSERT_EQ(Klucze(f.RodzajFaktury), (QStringList{QStringLiteral("FV"), QStringLiteral("RN")}));
        if (p.umowa == Umowa2012)
            Wybierz(f.RodzajFaktury, QStringLiteral("RN"));
        Wybierz(f.Umowa, QStringLiteral("%1/1").arg(p.umowa));
        Utworz();
        const int nowy = Utworzony();
        const auto wartosc = [&](const char* kol) {
            return Db()
                .Select(QStringLiteral("SELECT %1 FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k").arg(kol), {nowy})
                .toString()
                .trimmed();
        };
        EXPECT_EQ(wartosc("TYP_RACH_NFZ"), QString::fromLatin1(p.typ)) << p.umowa;
        EXPECT_EQ(wartosc("KAPITACJA"), QString::fromLatin1(p.kapitacja)) << p.umowa;
        EXPECT_EQ(wartosc("ODDZIAL_NFZ"), QString::fromLatin1(p.oddzial)) << p.umowa;
        EXPECT_EQ(wartosc("COALESCE(SZABLON_RACH_NFZ, 0)"), u"0") << p.umowa;
        EXPECT_EQ(wartosc("ROK_ROZL_NFZ"), QString::number(p.rok));
        EXPECT_EQ(wartosc("COALESCE(RODZAJDOK, '')"), p.umowa == Umowa2012 ? u"RN" : u"") << p.umowa;
    }
}

TEST_F(FakturyNFZDialog, NothingRemainsOfARefusedCreation) {
    // A template of next year: its settlement period lies after the accounting period.
    const int przed = Dokumenty();
    TdlgFakturyNFZ& f = Otworz(1, 5, Rok + 1);
    Wybierz(f.Umowa, QStringLiteral("904/1"));
    EXPECT_EQ(Odmowa(), u"Okres księgowy wcześniejszy od okresu rozliczeniowego NFZ");
    EXPECT_EQ(Dokumenty(), przed);
    EXPECT_EQ(Utworzony(), 0);
    EXPECT_EQ(okno->Dekretacje, 0);
    EXPECT_TRUE(f.btnOK()->isEnabled());

    // A message of the contract that yields no line (no product in June): refused, nothing left.
    okno->SetMiesiac(6);
    TdlgFakturyNFZ& g = Otworz(1, 6);
    Wybierz(g.Kapitacja, QStringLiteral("T"));
    Wybierz(g.PlikRozliczenia, QStringLiteral("55"));
    g.OstatniaWersja->setChecked(false);
    Wybierz(g.Umowa, QStringLiteral("900/1"));
    g.PlikRozliczeniaChange();
    EXPECT_EQ(Odmowa(), u"Wybrany plik rozliczenia nie daje pozycji faktury");
    EXPECT_EQ(Dokumenty(), przed);
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT NOT IN (SELECT KLUCZ "
                  "FROM DOKUMENTYKSIEGOWE)")),
              0);
}

TEST_F(FakturyNFZDialog, CapitationByMessages) {
    TdlgFakturyNFZ& f = Otworz(1);
    Wybierz(f.Kapitacja, QStringLiteral("T"));
    f.OstatniaWersja->setChecked(false);
    EXPECT_EQ(Klucze(f.PlikRozliczenia), (QStringList{QStringLiteral("51"), QStringLiteral("52")}));
    EXPECT_EQ(f.PlikRozliczenia->itemText(0),
              QStringLiteral("RDZ_51.xml (m-c: ") + PeriodMonthName(5) + u')');
    // Another contract's message.
    Wybierz(f.Umowa, QStringLiteral("900/1"));
    Wybierz(f.PlikRozliczenia, QStringLiteral("52"));
    EXPECT_EQ(f.OpisPoprPlikuRozliczenia->text(),
              u"Wybrany plik nie zawiera rozliczenia deklaracji dla umowy ");
    EXPECT_FALSE(Gotowe());
    Wybierz(f.PlikRozliczenia, QStringLiteral("51"));
    EXPECT_TRUE(f.FPlikDlaUmowy);
    Utworz();
    const int oryginal = Utworzony();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT OPIS FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = :k"), {oryginal})
                  .toString(),
              QString::fromLatin1(NumerUmowy) + QStringLiteral(", szbl. 51"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = :k"),
                         {oryginal}),
              2);

    // Billed: no longer listed. The correction takes the corrected message kept under March.
    TdlgFakturyNFZ& g = Otworz(2);
    Wybierz(g.Kapitacja, QStringLiteral("T"));
    g.OstatniaWersja->setChecked(false);
    EXPECT_EQ(Klucze(g.PlikRozliczenia), (QStringList{QStringLiteral("52"), QStringLiteral("53")}));
    Wybierz(g.Umowa, QStringLiteral("900/1"));
    Wybierz(g.PlikRozliczenia, QStringLiteral("53"));
    EXPECT_EQ(g.vOryginal, oryginal);
    EXPECT_EQ(g.FRokKapitacji, Rok);
    EXPECT_EQ(g.FMiesiacKapitacji, 5);
    Utworz();
    const int korekta = Utworzony();
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = :k AND LPORYGINALU "
                             "IS NOT NULL"),
                         {korekta}),
              2);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = :k AND LPORYGINALU "
                             "IS NULL"),
                         {korekta}),
              2);
}

} // namespace
