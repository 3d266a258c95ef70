#include "hospital/stay/tests/SzpitalTestBed.h"
#include "nfz/bindings/jgp_wej_xbind.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"

#include <optional>
#include <string>
#include <tuple>

namespace {

// A stay of three ward movements: the current ward (visit 1) and a second ward (visit 2) with
// main diagnoses, and a third movement without one. The second ward has settled procedures in
// the record, one not settled and one without an ICD-9 code; the current ward has one in the
// record too, which the message takes from the dialog's list instead.
class JgpPobytTest : public SzpitalTest {
protected:
    void TearDown() override {
        jgp.reset();
        SzpitalTest::TearDown();
    }

    void SetUp() override {
        SzpitalTest::SetUp();
        for (const char* sql :
             {"DELETE FROM Historia", "DELETE FROM Procedury WHERE KLUCZ BETWEEN 851 AND 854",
              "DELETE FROM RuchOddzialowy", "DELETE FROM Pobyty"}) {
            Db().Exec(QString::fromLatin1(sql));
        }
        Db().Exec(QStringLiteral("UPDATE Zaklady SET SYMBOL = 'CHIR' WHERE KLUCZ = :k"), {kOddzial});
        Db().Exec(QStringLiteral("UPDATE Zaklady SET SYMBOL = 'INT' WHERE KLUCZ = :k"), {kOddzial2});
        Db().Exec(
            QStringLiteral("UPDATE Pacjenci SET PLEC = 'K', DATAURODZENIA = '1980-05-17' WHERE KLUCZ = :k"),
            {kPacjent});
        pobyt = NowyPobyt(Chwila(2020, 3, 1, 9));
        Db().Exec(
            QStringLiteral("UPDATE Pobyty SET ZGL_TRYB = '2', WSK_ZGODY_PELNOLETNI = '100' WHERE KLUCZ = :k"),
            {pobyt});
        Db().Exec(QStringLiteral("UPDATE RuchOddzialowy SET WIZYTA = 1, WYP_DATA = '2020-03-03 12:00', "
                                 "CHOROBAZAS1 = 'A09.0', CHOROBAWSP1 = 'S72.00', KODSWIADCZMZ = '4500' "
                                 "WHERE POBYT = :p"),
                  {pobyt});
        for (const auto& [wizyta, przyjecie, zas] :
             {std::tuple{2, "2020-03-03 12:00", QVariant(QStringLiteral("K35.8"))},
              std::tuple{3, "2020-03-05 08:00", QVariant()}}) {
            Db().Exec(
                QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ROK, NUMER, POWROT, "
                               "ZAKLAD, PRZ_DATA, CHOROBAZAS1, KODSWIADCZMZ) "
                               "VALUES (:p, :w, :pac, 2020, :n, 0, :z, :d, :c, '4580')"),
                {pobyt, wizyta, kPacjent, wizyta, kOddzial2, QString::fromLatin1(przyjecie), zas});
        }
        for (const auto& [klucz, nazwa, mkpm] :
             {std::tuple{851, "Appendektomia", "47.01"}, std::tuple{852, "Tomografia", "87.03"},
              std::tuple{853, "Porada", ""}, std::tuple{854, "USG", "88.76"}}) {
            Db().Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, MKPM) VALUES (:k, :n, :m)"),
                      {klucz, QString::fromLatin1(nazwa), QString::fromLatin1(mkpm)});
        }
        int klucz = 860;
        for (const auto& [wizyta, zaklad, procedura, doKasy, data] :
             {std::tuple{2, kOddzial2, 852, "T", "2020-03-04 10:00"},
              std::tuple{2, kOddzial2, 854, "N", "2020-03-04"},
              std::tuple{2, kOddzial2, 853, "T", "2020-03-04"},
              std::tuple{2, kOddzial2, 854, "T", "2020-03-03 15:00"},
              std::tuple{1, kOddzial, 851, "T", "2020-03-02"}}) {
            Db().Exec(
                QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, "
                               "DOKASY, DATA) VALUES (:k, :pac, :p, :w, :z, :pr, :t, :d)"),
                {++klucz, kPacjent, pobyt, wizyta, zaklad, procedura, QString::fromLatin1(doKasy),
                 QString::fromLatin1(data)});
        }
        // The workstation's ward is the program's choice, not the opening's.
        obj->SetZaklad(kOddzial);
        Otworz(pobyt);
        jgp.emplace();
        jgp->objSzpitala = obj.get();
        TKvnClientDataSet& dane = *jgp->Dane();
        dane.Append();
        dane.FieldByName(QStringLiteral("TRYB")).SetAsInteger(1);
        dane.FieldByName(QStringLiteral("Charakter")).SetAsInteger(1);
        dane.FieldByName(QStringLiteral("WYP_TRYB")).SetAsString(QStringLiteral("2"));
        dane.FieldByName(QStringLiteral("WYP_DATA")).SetAsDateTime(Chwila(2020, 3, 6));
        dane.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("K35.8"));
        dane.FieldByName(QStringLiteral("CHOROBAWSP2")).SetAsString(QStringLiteral("E11"));
        dane.Post();
        TKvnClientDataSet& procedury = *jgp->Procedury();
        procedury.Append();
        procedury.FieldByName(QStringLiteral("MKPM")).SetAsString(QStringLiteral("47.011"));
        procedury.FieldByName(QStringLiteral("Nazwa"))
            .SetAsString(QStringLiteral("Appendektomia laparoskopowa"));
        procedury.FieldByName(QStringLiteral("Data")).SetAsDateTime(Chwila(2020, 3, 2, 11));
        procedury.Post();
    }

    std::string Zestaw(bool symulacja, bool* wynik = nullptr) {
        dokument = XmlDocument();
        jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(dokument);
        const bool zapisany = jgp->UtworzZestawHospitalizacjiDoJGP(root.Add(), 3, symulacja);
        if (wynik != nullptr) {
            *wynik = zapisany;
        }
        EXPECT_EQ(XmlStructureFaults(dokument, jgp_wej::TXMLKomunikatJGP::RootTag(),
                                     jgp_wej::TXMLKomunikatJGP::Description()),
                  QStringList());
        return dokument.Root().FirstChildElement().ToUtf8().toStdString();
    }

    std::vector<std::string> Procedury() {
        std::vector<std::string> wiersze;
        TKvnClientDataSet& d = *jgp->Procedury();
        for (d.First(); !d.Eof(); d.Next()) {
            wiersze.push_back((Tekst(d, "MKPM") + u'/' + Tekst(d, "Nazwa") + u'/' +
                               Data(d, "Data").toString(QStringLiteral("yyyy-MM-dd")))
                                  .toStdString());
        }
        return wiersze;
    }

    int pobyt = 0;
    // Made once the session is open: its ward-movement dataset takes the session's provider.
    std::optional<TdmJGP_Oddzial> jgp;
    XmlDocument dokument;
};

TEST_F(JgpPobytTest, TheStayObjectIsWrittenAsTheInputSet) {
    bool zapisany = false;
    const QByteArray id = QByteArray::number(pobyt);
    EXPECT_EQ(Zestaw(false, &zapisany),
              ("<zestaw-swiadczen id-zest-swiad=\"" + id +
               "\" nr-wersji=\"3\"><dane-zestawu charakter=\"1\"><hospitalizacja tryb=\"1\">"
               "<przyjecie tryb=\"2\" data=\"2020-03-01\"/><wypis tryb=\"2\" data=\"2020-03-06\" "
               "przyczyna-glowna=\"K35.8\"><przyczyny-wsp przyczyna-wsp=\"E11\"/></wypis></hospitalizacja>"
               "<pacjent wsk-zgoda=\"100\"><pacjent-stat plec=\"2\" data-urodz=\"1980-05-17\"/></pacjent>"
               "<swiadczenie id-swiad=\"" +
               id +
               "001\" kod_swiad=\"4500\" spec-kom=\"CHIR\" zaklad=\"701\" wizyta=\"1\" "
               "data-od=\"2020-03-01\" data-do=\"2020-03-03\"><przyczyna glowna=\"A09.0\" wsp1=\"S72\"/>"
               "<procedura typ-kodu=\"5\" kod=\"47.011\" nazwa-procedury=\"Appendektomia laparoskopowa\" "
               "data-wyk=\"2020-03-02\"/></swiadczenie>"
               "<swiadczenie id-swiad=\"" +
               id +
               "002\" kod_swiad=\"4580\" spec-kom=\"INT\" zaklad=\"702\" wizyta=\"2\" "
               "data-od=\"2020-03-03\" data-do=\"\"><przyczyna glowna=\"K35.8\"/>"
               "<procedura typ-kodu=\"5\" kod=\"88.76\" data-wyk=\"2020-03-03\"/>"
               "<procedura typ-kodu=\"5\" kod=\"87.03\" data-wyk=\"2020-03-04\"/></swiadczenie>"
               "</dane-zestawu></zestaw-swiadczen>")
                  .toStdString());
    EXPECT_TRUE(zapisany);
}

TEST_F(JgpPobytTest, WithoutHospitalisationModeOnlyTheSetIsWritten) {
    TKvnClientDataSet& dane = *jgp->Dane();
    dane.Edit();
    dane.FieldByName(QStringLiteral("TRYB")).SetAsInteger(0);
    dane.Post();
    const QByteArray id = QByteArray::number(pobyt);
    const QByteArray tylkoZestaw = "<zestaw-swiadczen id-zest-swiad=\"" + id +
                                   "\" nr-wersji=\"3\"><dane-zestawu charakter=\"1\"><hospitalizacja "
                                   "tryb=\"0\"/></dane-zestawu></zestaw-swiadczen>";
    bool zapisany = true;
    EXPECT_EQ(Zestaw(false, &zapisany), tylkoZestaw.toStdString());
    EXPECT_FALSE(zapisany);
    EXPECT_EQ(Zestaw(true, &zapisany), QByteArray(tylkoZestaw)
                                           .replace("nr-wersji=\"3\"", "nr-wersji=\"3\" symulacja=\"Tak\"")
                                           .toStdString());
    EXPECT_TRUE(zapisany);
}

TEST_F(JgpPobytTest, AStoredSetReadsBackTheCurrentWardsProcedures) {
    Zestaw(false);
    TKvnClientDataSet& dane = *jgp->Dane();
    dane.Edit();
    dane.FieldByName(QStringLiteral("CHOROBAZAS1")).SetAsString(QStringLiteral("Z00"));
    dane.FieldByName(QStringLiteral("CHOROBAWSP3")).SetAsString(QStringLiteral("Z01"));
    dane.FieldByName(QStringLiteral("WYP_TRYB")).SetAsString(QStringLiteral("9"));
    jgp->Procedury()->EmptyDataSet();
    const jgp_wej::TXMLKomunikatJGP root = jgp_wej::GetKomunikatJGP(dokument);
    jgp->PobierzDaneZestawuHospitalizacjiDoJGP(root.Get_Zestawswiadczen(0));
    dane.Post();
    EXPECT_EQ(Tekst(dane, "CHOROBAZAS1").toStdString(), "K35.8");
    EXPECT_EQ(Tekst(dane, "CHOROBAWSP1").toStdString(), "E11");
    EXPECT_TRUE(dane.FieldByName(QStringLiteral("CHOROBAWSP3")).IsNull());
    EXPECT_EQ(Tekst(dane, "WYP_TRYB").toStdString(), "2");
    EXPECT_EQ(Data(dane, "WYP_DATA"), Chwila(2020, 3, 6, 0));
    EXPECT_EQ(Procedury(), std::vector<std::string>{"47.011/Appendektomia laparoskopowa/2020-03-02"});

    // A set written elsewhere, whose services name no unit, gives every procedure.
    for (XmlNode swiadczenie : dokument.Root()
                                   .FindDescendant(QStringLiteral("dane-zestawu"))
                                   .FindChildren(QStringLiteral("swiadczenie"))) {
        swiadczenie.RemoveAttribute(QStringLiteral("zaklad"));
    }
    dane.Edit();
    jgp->PobierzDaneZestawuHospitalizacjiDoJGP(root.Get_Zestawswiadczen(0));
    dane.Post();
    EXPECT_EQ(Procedury(), (std::vector<std::string>{"47.011/Appendektomia laparoskopowa/2020-03-02",
                                                     "88.76//2020-03-03", "87.03//2020-03-04"}));
}

} // namespace
