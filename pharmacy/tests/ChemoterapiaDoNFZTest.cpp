#include "pharmacy/gChemoterapiaDoNFZ.h"
#include "pharmacy/gHistoriaFakturyNFZ.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "signing/rXML.h"
#include "testsupport/ErrorText.h"
#include "testsupport/SourceTree.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kSprzedawca = 9501;
constexpr int kDokument = 9530;

// A receipt of chemotherapy drugs from a supplier, and the installation's NFZ settings.
class ChemoterapiaDoNFZTest : public SysdbaSessionTest {
protected:
    ChemoterapiaDoNFZTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        ASSERT_TRUE(katalog.isValid());
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("Klucz"),
                                         QStringLiteral("9500"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUMDlugi"),
                                         QStringLiteral("0712345"));
        program->Variables.WriteAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUM"),
                                         QStringLiteral("071"));
        for (const char* t :
             {"DELETE FROM KomunikacjaNFZ WHERE TYP = 'FZX'",
              "DELETE FROM PozycjaObrotu WHERE OBROTYMAGAZYNU >= 9530",
              "DELETE FROM ObrotyMagazynu WHERE KLUCZ >= 9530", "DELETE FROM WMagazynie WHERE KLUCZ >= 9520",
              "DELETE FROM Produkty WHERE KLUCZ >= 9510", "DELETE FROM Firmy WHERE KLUCZ IN (9500, 9501)"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, GRUPA, NAZWA, NAZWA1, SKROT, KOD_SWIADCZ) VALUES "
                                 "(9500, 'N', 'Szpital', 'Szpital', 'SZP', '000123')"));
        Db().Exec(QStringLiteral(
            "INSERT INTO Firmy (KLUCZ, GRUPA, NAZWA, NAZWA1, NAZWA2, NAZWA3, SKROT, NIPBEZKRESEK, "
            "ADRKRAJ, ADRMIEJSCOWOSC, ADRDOM) VALUES (9501, 'N', 'Hurtownia', ' Hurtownia "
            "Farmaceutyczna ', 'Lek', 'S.A. ', 'LEK', '5250001009', 'POL', 'Łódź', '12')"));
        Produkt(9510, "T", 1234567, 50, "5909990123456", "Cisplatyna");
        Produkt(9511, "T", 7654321, 10, "5909990654321", "Etopozyd");
        Produkt(9512, "N", 0, 0, "5909990000001", "Woda");
        Dokument(kDokument, "12/A/2024", "2024-03-01", "XXX");
    }

    void Produkt(int klucz, const char* chemia, int kod, double dawka, const char* ean, const char* nazwa) {
        Db().Exec(
            QStringLiteral(
                "INSERT INTO Produkty (KLUCZ, CHEMIOTERAPIA, KOD_NFZ, DAWKA, KOD_KRESKOWY, "
                "NAZWA_HANDLOWA, ILOSC_J_MIARY, ILOSC_W_OPAK) VALUES (:k, :c, :kod, :d, :e, :n, 50, 10)"),
            {klucz, QString::fromLatin1(chemia), kod, dawka, QString::fromLatin1(ean),
             QString::fromUtf8(nazwa)});
        Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT) VALUES (:k, 1, :p)"),
                  {klucz + 10, klucz});
    }

    void Dokument(int klucz, const char* faktura, const char* data, const char* podtyp,
                  const QVariant& oryginal = {}) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, FAKTURA, FIRMA, KOREKTA, ORYGKLUCZ) VALUES (:k, 1, "
                      "2024, 3, '+', 'PZ', :p, :nr, :d, :f, :firma, :kor, :o)"),
                  {klucz, QString::fromLatin1(podtyp), QString::number(klucz).rightJustified(15),
                   QString::fromLatin1(data), QString::fromLatin1(faktura), kSprzedawca,
                   oryginal.isValid() ? QStringLiteral("T") : QStringLiteral("N"), oryginal});
    }

    void Linia(int klucz, int pozycja, int produkt, double opak, double cena, double ilosc, double wartosc,
               const char* bezNfz = "N", int dokument = kDokument) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, PRZYCH_ROZCH, "
                      "ILOSCOPAK, CENAOPAK, ILOSC, WARTOSC, BEZNFZ) VALUES (:k, :d, :p, :w, '+', :o, :c, "
                      ":i, :v, :b)"),
                  {klucz, dokument, pozycja, produkt + 10, opak, cena, ilosc, wartosc,
                   QString::fromLatin1(bezNfz)});
    }

    std::unique_ptr<TdlgChemoterapiaDoNFZ> Okno(int dokument = kDokument, bool v106 = false) {
        auto okno = std::make_unique<TdlgChemoterapiaDoNFZ>();
        okno->SetArgs({dokument});
        okno->Install();
        if (v106)
            okno->rbWersja106->setChecked(true);
        okno->WybierzPlik = [this](const QString& domyslny) {
            wybrany = domyslny;
            return katalog.filePath(QFileInfo(domyslny).fileName());
        };
        return okno;
    }

    // The message's text with the server's time of its making left out.
    static QString BezCzasu(QString xml) {
        xml.replace(QRegularExpression(QStringLiteral("czas-gen=\"[^\"]*\"")),
                    QStringLiteral("czas-gen=\"*\""));
        return xml;
    }

    static QString Wzorzec(const char* nazwa) {
        QFile plik(
            KvnSourceTree::Path(QStringLiteral("pharmacy/tests/golden/") + QString::fromLatin1(nazwa)));
        EXPECT_TRUE(plik.open(QIODevice::ReadOnly)) << nazwa;
        return QString::fromUtf8(plik.readAll());
    }

    QVariant Dokumentu(const char* kolumna, int klucz = kDokument) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM ObrotyMagazynu WHERE KLUCZ = :k").arg(QLatin1String(kolumna)),
            {klucz});
    }

    QTemporaryDir katalog;
    QString wybrany;
    KvnInteractionScope interakcja;
};

TEST_F(ChemoterapiaDoNFZTest, AReportOfEitherVersionEqualsItsGoldenFile) {
    Linia(9540, 1, 9510, 2, 500, 20, 1000);
    Linia(9541, 2, 9511, 1, 234.56, 5, 234.56);
    Linia(9542, 3, 9510, 1, 500, 10, 500, "T"); // left out of the report
    Linia(9543, 4, 9512, 3, 1, 3, 3);           // no chemotherapy drug
    Db().Exec(QStringLiteral(
        "UPDATE Firmy SET ADRKODPOCZTOWY = '90-001', ADRULICA = 'Piotrkowska', ADRLOKAL = '3', "
        "ADRKODTERYT = '1061011' WHERE KLUCZ = 9501"));
    for (const auto& [v106, wzorzec] :
         {std::pair{true, "fzx_chemioterapia_1_06.xml"}, std::pair{false, "fzx_chemioterapia_1_07.xml"}}) {
        SCOPED_TRACE(wzorzec);
        auto okno = Okno(kDokument, v106);
        okno->acnUtworz->Execute();
        ASSERT_TRUE(okno->FJestXML);
        EXPECT_EQ(BezCzasu(TdlgChemoterapiaDoNFZ::TekstPliku(okno->XML())), Wzorzec(wzorzec));
    }
}

TEST_F(ChemoterapiaDoNFZTest, AnImportedDrugIsMarkedAndAReceiptWithoutChemotherapyReportsNothing) {
    Dokument(9531, "FV/2", "2024-03-02", "IMD");
    Linia(9544, 1, 9510, 1, 100, 10, 100, "N", 9531);
    auto okno = Okno(9531, true);
    okno->acnUtworz->Execute();
    EXPECT_TRUE(okno->XML().contains(QStringLiteral("typ-leku=\"IMP\"")));

    Linia(9545, 1, 9512, 1, 5, 1, 5);
    okno = Okno();
    okno->acnUtworz->Execute();
    const QString xml = okno->XML();
    EXPECT_TRUE(xml.contains(QStringLiteral("kwota=\"0.00\""))) << xml.toStdString();
    EXPECT_FALSE(xml.contains(QStringLiteral("poz-faktury")));
    EXPECT_TRUE(xml.contains(QStringLiteral("panstwo=\"PL\"")));
}

TEST_F(ChemoterapiaDoNFZTest, EveryMissingDatumIsToldAtOnceAndTheMessageStaysUnbuilt) {
    Db().Exec(
        QStringLiteral("UPDATE Produkty SET KOD_NFZ = 0, DAWKA = 0, KOD_KRESKOWY = NULL WHERE KLUCZ = 9511"));
    Db().Exec(QStringLiteral("UPDATE Firmy SET NIPBEZKRESEK = NULL WHERE KLUCZ = 9501"));
    Linia(9540, 1, 9511, 1, 10, 1, 10);
    auto okno = Okno();
    EXPECT_EQ(
        Blad([&] { okno->acnUtworz->Execute(); }),
        QStringLiteral("Brak numeru NIP sprzedawcy\n\rBrak kodu produktu wg słownika NFZ dla Etopozyd\n\r"
                       "Brak ilości substancji czynnej dla Etopozyd\n\rBrak kodu EAN / kodu kreskowego dla "
                       "Etopozyd"));
    EXPECT_FALSE(okno->FJestXML);
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->acnWyslij->isEnabled());
    EXPECT_FALSE(okno->acnPokazXML->isEnabled());
}

TEST_F(ChemoterapiaDoNFZTest, ACorrectionOfACorrectionReportsTheFirstInvoiceAndListsTheLaterOnes) {
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET WERSJA_NFZ = 3 WHERE KLUCZ = :k"), {kDokument});
    Dokument(9532, "K/1/2024", "2024-03-05", "XXX", kDokument);
    Dokument(9533, "K/2/2024", "2024-03-09", "XXX", 9532);
    Linia(9546, 1, 9510, -1, 500, -10, -500, "N", 9533);
    auto okno = Okno(9533);
    EXPECT_EQ(okno->FFaktura, QStringLiteral("12/A/2024"));
    EXPECT_EQ(okno->FData, QStringLiteral("2024-03-01"));
    EXPECT_EQ(okno->FWersja, 4) << "the chain's first version, raised";
    EXPECT_EQ(okno->FKorekty,
              (QList<QPair<QString, QString>>{{QStringLiteral("K/2/2024"), QStringLiteral("2024-03-09")},
                                              {QStringLiteral("K/1/2024"), QStringLiteral("2024-03-05")}}));
    okno->acnUtworz->Execute();
    const QString xml = okno->XML();
    EXPECT_EQ(xml.count(QStringLiteral("<lista-korekt ")), 2);
    EXPECT_TRUE(xml.contains(QStringLiteral("nr-faktury=\"12/A/2024\" data-wyst=\"2024-03-01\"")));

    // The first document without its seller's address stops the dialog.
    Db().Exec(QStringLiteral("UPDATE Firmy SET ADRDOM = NULL WHERE KLUCZ = 9501"));
    EXPECT_EQ(Blad([&] { Okno(9533); }), QStringLiteral("Brak adresu sprzedawcy, minimum miejscowośc i dom"));
}

// Report, withdrawal and report again: each message saved raises the version by one; the file,
// the register row and the document's marks go together.
TEST_F(ChemoterapiaDoNFZTest, AReportThenAWithdrawalThenAReportAgainEachSavedWithTheirMarks) {
    Linia(9540, 1, 9510, 2, 500, 20, 1000);
    Db().Exec(QStringLiteral("INSERT INTO KomunikacjaNFZ (KLUCZ, TYP, KIERUNEK, NUMER, NAZWAPLIKU) VALUES "
                             "(9590, 'FZX', 'W', 41, :p)"),
              {katalog.filePath(QStringLiteral("FZX_nr_stary_41.xml"))});
    auto okno = Okno();
    EXPECT_TRUE(okno->chkWycofaj->isHidden());
    EXPECT_EQ(okno->AdresPliku->text(), katalog.filePath(QStringLiteral("FZX_nr_12_A_2024_42.xml")))
        << "in the folder of the message before";
    okno->acnUtworz->Execute();
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->acnWyslij->isEnabled());
    okno->acnWyslij->Execute();
    const QString plik = katalog.filePath(QStringLiteral("FZX_nr_12_A_2024_42.xml"));
    QFile zapisany(plik);
    ASSERT_TRUE(zapisany.open(QIODevice::ReadOnly));
    const QByteArray bajty = zapisany.readAll();
    EXPECT_TRUE(bajty.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<komunikat "));
    EXPECT_FALSE(bajty.contains("xmlns"));
    EXPECT_EQ(bajty.count("\n"), bajty.count("\r\n"));
    EXPECT_TRUE(bajty.contains("nr-gen=\"42\""));
    EXPECT_EQ(Dokumentu("KOM_NFZ").toInt(), 42);
    EXPECT_EQ(Dokumentu("WERSJA_NFZ").toInt(), 1);
    EXPECT_TRUE(Dokumentu("USUNIECIE_NFZ").isNull());
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT NAZWAPLIKU FROM KomunikacjaNFZ WHERE TYP = 'FZX' AND NUMER = 42 AND "
                              "KIERUNEK = 'W' AND KLUCZ_DOD = :k"),
                          {kDokument})
                  .toString(),
              plik);
    const QString xml =
        Db().Select(QStringLiteral("SELECT XML FROM KomunikacjaNFZ WHERE TYP = 'FZX' AND NUMER = 42"))
            .toString();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\r<komunikat ")));

    // Reopened, the reported document is withdrawn: no invoice data.
    okno = Okno();
    EXPECT_FALSE(okno->chkWycofaj->isHidden());
    EXPECT_TRUE(okno->chkWycofaj->isChecked());
    EXPECT_FALSE(okno->chkWycofaj->isEnabled());
    okno->acnUtworz->Execute();
    EXPECT_TRUE(okno->XML().contains(QStringLiteral("usuniecie=\"T\"")));
    EXPECT_FALSE(okno->XML().contains(QStringLiteral("dane-faktury")));
    EXPECT_TRUE(okno->XML().contains(QStringLiteral("wersja=\"2\"")));
    okno->acnWyslij->Execute();
    EXPECT_EQ(Dokumentu("KOM_NFZ").toInt(), 43);
    EXPECT_EQ(Dokumentu("WERSJA_NFZ").toInt(), 2);
    EXPECT_EQ(Dokumentu("USUNIECIE_NFZ").toString(), QStringLiteral("T"));

    okno = Okno();
    EXPECT_TRUE(okno->chkWycofaj->isHidden());
    okno->acnUtworz->Execute();
    EXPECT_TRUE(okno->XML().contains(QStringLiteral("dane-faktury")));
    okno->acnWyslij->Execute();
    EXPECT_EQ(Dokumentu("WERSJA_NFZ").toInt(), 3);
    EXPECT_TRUE(Dokumentu("USUNIECIE_NFZ").isNull());

    // The history lists the three messages and shows the current one's text.
    TdlgHistoriaFakturyNFZ historia;
    historia.SetArgs({kDokument});
    historia.Install();
    EXPECT_EQ(historia.Siatka()->model()->rowCount(), 3);
    EXPECT_TRUE(historia.Informacja()->text().isEmpty());
    TdlgHistoriaFakturyNFZ pusta;
    pusta.SetArgs({9599});
    pusta.Install();
    EXPECT_EQ(pusta.Informacja()->text(), QStringLiteral("  Dane nie były wysyłane do NFZ"));
}

TEST_F(ChemoterapiaDoNFZTest, ACancelledSaveOrARefusedOverwriteWritesNothing) {
    Linia(9540, 1, 9510, 2, 500, 20, 1000);
    auto okno = Okno();
    okno->acnUtworz->Execute();
    okno->WybierzPlik = [](const QString&) { return QString(); };
    okno->acnWyslij->Execute();
    const QString plik = katalog.filePath(QStringLiteral("istniejacy.xml"));
    QFile istniejacy(plik);
    ASSERT_TRUE(istniejacy.open(QIODevice::WriteOnly));
    istniejacy.write("stary");
    istniejacy.close();
    okno->WybierzPlik = [plik](const QString&) { return plik; };
    interakcja.Script().AnswerNext(false);
    okno->acnWyslij->Execute();
    EXPECT_EQ(interakcja.Script().Questions(),
              QStringList{QStringLiteral("Podany plik istnieje, czy zapisać dane na jego miejsce ?")});
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM KomunikacjaNFZ WHERE TYP = 'FZX'")), 0);
    EXPECT_EQ(Dokumentu("KOM_NFZ").toInt(), 0);
    ASSERT_TRUE(istniejacy.open(QIODevice::ReadOnly));
    EXPECT_EQ(istniejacy.readAll(), QByteArray("stary"));
}

// The receipts window's NFZ submenu opens both dialogs through these entry points.
TEST_F(ChemoterapiaDoNFZTest, TheEntryPointsOpenTheDialogsOnTheDocument) {
    Linia(9540, 1, 9510, 2, 500, 20, 1000);
    KvnModalScope modalne;
    QString opis;
    modalne.Next([&](QWidget& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Eksport danych o produktach do chemioterapii do NFZ"));
        if (auto* d = qobject_cast<TdlgChemoterapiaDoNFZ*>(&okno))
            opis = d->OpisDokumentu->text();
        return false;
    });
    modalne.Next([](QWidget& okno) {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Historia komunikacji z NFZ"));
        return false;
    });
    PokazChemoterapieDoNFZ(nullptr, kDokument);
    PokazHistorieFakturyNFZ(nullptr, kDokument);
    EXPECT_TRUE(opis.contains(QStringLiteral("12/A/2024"))) << opis.toStdString();
    EXPECT_TRUE(modalne.AllUsed());
}

TEST(ChemoterapiaNazwaPlikuTest, TheFileNameReplacesEveryCharacterUnsafeInAPath) {
    const struct {
        const char* faktura;
        const char* plik;
    } przypadki[] = {
        {"12/A/2024", "FZX_nr_12_A_2024_7.xml"},
        {"..\\..\\etc", "FZX_nr_.._.._etc_7.xml"},
        {"FV:1*?<>|\"", "FZX_nr_FV_1_______7.xml"},
        {"..", "FZX_nr____7.xml"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TdlgChemoterapiaDoNFZ::NazwaPliku(QString::fromLatin1(p.faktura), 7),
                  QString::fromLatin1(p.plik))
            << p.faktura;
}

} // namespace
