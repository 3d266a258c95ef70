// The medicine look-ups over a drug database of 40,000 packages of 10,000 drugs, 6,000 ATC codes
// and 100,000 rows of the BAZYL lists, made once and kept: a Pharmindex search of 2,000 packages
// to its first 30 rows with their calculated fields (aim under 1 s and at most 3 times one joined
// SELECT of the same packages with substances and company) and to its full open; one package as
// the product description prepares it (aim under 100 ms); the ATC tree of 6,000 codes (aim under
// 300 ms) and a three-letter BAZYL search (aim under 500 ms), each beside the client library alone.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "prescriptions/medicines/dBazyLekow.h"
#include "prescriptions/medicines/dPharmindex.h"
#include "prescriptions/medicines/tSeekPhiATC.h"
#include "ui/forms/KvnModal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

const int kPakiety = bench::Size(40000, 400);
const int kBazyl = bench::Size(100000, 1000);
const int kAtc = bench::Size(6000, 600);
// Every twentieth drug is named so that the search finds it: 2,000 packages at the full size.
constexpr int kNaLek = 4;
constexpr int kCoSzukany = 20;

void Wykonaj(FbConnection& c, FbTransaction& t, const QString& sql) {
    FbStatement(c, sql).Execute(&t);
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    const int leki = kPakiety / kNaLek;
    // The ATC tree: 14 groups, 10 subgroups each, 4 and 3 below, and codes of five levels up to
    // 6,000 in all.
    Wykonaj(db.Connection(), db.Transaction(),
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE N INTEGER = 0; DECLARE A INTEGER = 0; DECLARE B INTEGER; DECLARE C "
                "INTEGER; "
                "DECLARE D INTEGER; DECLARE E INTEGER; DECLARE K1 VARCHAR(30); DECLARE K2 VARCHAR(30); "
                "DECLARE K3 VARCHAR(30); DECLARE K4 VARCHAR(30); BEGIN "
                "WHILE (A < 14) DO BEGIN K1 = ASCII_CHAR(65 + A); "
                "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, STATUS) VALUES (:K1, 'Grupa ' || :K1, '1', "
                "'active'); "
                "N = N + 1; B = 0; WHILE (B < 10) DO BEGIN K2 = K1 || LPAD(B, 2, '0'); "
                "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K2, 'Podgrupa "
                "' || :K2, '2', :K1, 'active'); "
                "N = N + 1; C = 0; WHILE (C < 4) DO BEGIN K3 = K2 || ASCII_CHAR(65 + C); "
                "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K3, "
                "'Farmakologiczna ' || :K3, '3', :K2, 'active'); "
                "N = N + 1; D = 0; WHILE (D < 3) DO BEGIN K4 = K3 || ASCII_CHAR(65 + D); "
                "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K4, 'Chemiczna "
                "' || :K4, '4', :K3, 'active'); "
                "N = N + 1; E = 0; WHILE (E < 2 AND N < %1) DO BEGIN "
                "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K4 || LPAD(:E, "
                "2, '0'), "
                "'Substancja ' || :K4 || :E, '5', :K4, 'active'); N = N + 1; E = E + 1; END "
                "D = D + 1; END C = C + 1; END B = B + 1; END A = A + 1; END END")
                .arg(kAtc));
    Wykonaj(
        db.Connection(), db.Transaction(),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
            "INSERT INTO PHI_CompanyList (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, "
            "COMPANYCITY, STATUS) VALUES (:I, 'Producent ' || :I, 'Firma ' || :I || ' Sp. z o.o.', 'ul. "
            "Leśna ' || :I, "
            "'00-001', 'Warszawa', 'active'); I = I + 1; END END"));
    Wykonaj(
        db.Connection(), db.Transaction(),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN "
            "INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (:I, 'Substantia ' || :I, 'active'); "
            "I = I + 1; END END"));
    for (const char* sql : {"INSERT INTO PHI_DiseasePayments (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, "
                            "STATUS) VALUES (1, 'B', 'Bezpłatnie', 'active')",
                            "INSERT INTO PHI_DiseasePayments (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, "
                            "STATUS) VALUES (3, '30%', 'Odpłatność 30%', 'active')",
                            "INSERT INTO PHI_Diseases (DISEASEID, DISEASE, DISEASEDESC, STATUS) VALUES (74, "
                            "'Wskazania', 'We wskazaniach rejestracyjnych', 'active')",
                            "INSERT INTO PHI_Prescriptions (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, "
                            "PRESCRIPTIONTYPEDESC, STATUS) VALUES (2, 'Rp', 'Z przepisu lekarza', 'active')",
                            "INSERT INTO PHI_pregnancycategory (PREGNANCYCATEGORYID, PREGNANCYCATEGORYNOTES, "
                            "STATUS) VALUES (3, 'Kategoria C', 'active')",
                            "INSERT INTO PHI_drivingcategory (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES "
                            "(1, 'Brak wpływu')",
                            "INSERT INTO PHI_marketstatus (MARKETSTATUSID, MARKETSTATUSDESCRIPTION, STATUS) "
                            "VALUES (1, 'Dostępny', 'active')"})
        Wykonaj(db.Connection(), db.Transaction(), QString::fromUtf8(sql));
    // Drugs with two substances and one ATC code of the fifth level each; four packages each.
    Wykonaj(
        db.Connection(), db.Transaction(),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE NAZWA VARCHAR(255); "
            "DECLARE KOD VARCHAR(30); BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "NAZWA = IIF(MOD(I, %2) = 0, 'Szukanyl ', 'Lek ') || I; "
            "KOD = ASCII_CHAR(65 + MOD(I, 14)) || LPAD(MOD(I / 14, 10), 2, '0') || ASCII_CHAR(65 + MOD(I / "
            "140, 4)) || "
            "ASCII_CHAR(65 + MOD(I / 560, 3)) || LPAD(MOD(I / 1680, 2), 2, '0'); "
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGATC, DRUGDESCACTIVITY, "
            "DRUGDESCINDICATION, "
            "DRUGTHERCLASS, STATUS) VALUES (:I, :NAZWA, MOD(:I, 200), :KOD, '&lt;b&gt;Działanie&lt;/b&gt;', "
            "'Wskazania leku', 'Klasa', 'active'); "
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (:I, :KOD); "
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (:I, MOD(:I, 2000)); "
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (:I, MOD(:I + 1000, 2000)); "
            "P = 0; WHILE (P < %3) DO BEGIN "
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, "
            "DRUGFULLNAME, "
            "DRUGDOSAGE, DRUGFORM, DRUGPACKAGE, PRESCRIPTIONTYPEID, ISREIMBURSED, ISNARCPSYCH, PRICE, "
            "STATUS, SENIOR, "
            "CIAZA, DDDDOSE, DDDUNIT, PAYMENTDISEASE, EQUIVALENTGROUPID) VALUES (:I * %3 + :P, :I, 1, :P, "
            ":NAZWA, "
            ":NAZWA || '<sup>&#174;</sup>', (10 * (:P + 1)) || ' mg', 'tabl.', '30 szt.', 2, MOD(:I, 2), 0, "
            "12.5, 'active', 'N', 'N', '1', 'g', IIF(MOD(:I, 2) = 1, '1;74;3,20;2;1', NULL), MOD(:I, 500)); "
            "IF (MOD(P, 2) = 0) THEN BEGIN "
            "INSERT INTO PHI_packagesafety (PACKAGEID, PREGNANCYID, LACTATIONID, DRIVINGID) VALUES (:I * %3 "
            "+ :P, 3, 3, 1); "
            "INSERT INTO PHI_drugformmarketstatus (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (:I * %3 + :P, "
            "1, 'active'); "
            "END P = P + 1; END I = I + 1; END END")
            .arg(leki)
            .arg(kCoSzukany)
            .arg(kNaLek));
    // The BAZYL lists: names of three syllables, 50 producers of each list.
    Wykonaj(
        db.Connection(), db.Transaction(),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T VARCHAR(6); BEGIN "
            "WHILE (I < 150) DO BEGIN T = DECODE(MOD(I, 3), 0, 'KSBLOZ', 1, 'BAZYL', 'MZREF'); "
            "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES (:T, 'P' || (:I / 3), "
            "'Wytwórca ' || :I, 'Polska'); I = I + 1; END "
            "I = 0; WHILE (I < %1) DO BEGIN T = DECODE(MOD(I, 3), 0, 'KSBLOZ', 1, 'BAZYL', 'MZREF'); "
            "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, BLOZ7, NAZWA, NAZWA_MN, POSTAC, DAWKA, OPAKOWANIE, "
            "SL_PROD) "
            "VALUES (:T, 'K' || :I, :I, LPAD(:I, 7, '0'), "
            "ASCII_CHAR(65 + MOD(:I, 26)) || ASCII_CHAR(66 + MOD(:I / 26, 25)) || ASCII_CHAR(67 + MOD(:I / "
            "650, 24)) || "
            "'rin ' || :I, 'Substantia ' || MOD(:I, 997), 'tabl.', '10 mg', '30 szt.', 'P' || MOD(:I, 50)); "
            "I = I + 1; END END")
            .arg(kBazyl));
    db.Commit();
}

void Zmierz(const FbConnectOptions& options) {
    bench::BareAttachment bare(options);
    constexpr int kPairs = 7;
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Status_produktu"))->SetAsString(QStringLiteral("active"));
    o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QStringLiteral("szukanyl"));
    o.FieldByName(QStringLiteral("TrybSzukania"))->SetAsInteger(2);
    const QString polaczony =
        QStringLiteral("SELECT F.*, S.SubstId, S.SubstName, C.* FROM PHI_DrugForms F "
                       "LEFT JOIN PHI_Drugs D ON D.DrugId = F.DrugId "
                       "LEFT JOIN PHI_CompanyList C ON C.DrugProdId = D.DrugProdId "
                       "LEFT JOIN PHI_Skladniki I ON I.DrugId = F.DrugId "
                       "LEFT JOIN PHI_Subst S ON S.SubstId = I.SubstId AND S.Status = 'active' "
                       "WHERE F.Status = ? AND (F.DrugShortName CONTAINING ? OR F.DrugFullName "
                       "CONTAINING ? OR "
                       "EXISTS (SELECT 1 FROM PHI_Skladniki I2 JOIN PHI_Subst S2 ON S2.SubstId = I2.SubstId "
                       "WHERE I2.DrugId = "
                       "F.DrugId AND S2.Status = 'active' AND S2.SubstName CONTAINING ?)) "
                       "ORDER BY F.DrugShortName, F.SortForm, F.SortPackage");
    const QVariantList szukane = {QStringLiteral("active"), QStringLiteral("SZUKANYL"),
                                  QStringLiteral("SZUKANYL"), QStringLiteral("SZUKANYL")};
    const auto bazowe = [&] {
        bench::BareRows(bare, polaczony, szukane, [](bench::BareStatement& s) { (void)s.ReadBlobs(); });
    };

    TdmPharmindex dm;
    dm.OdczytSlownikow();
    int wiersze = 0;
    const auto pierwsze = [&] {
        dm.WykazLekowOtworz(o);
        KvnDataSet& w = *dm.WykazLekow();
        wiersze = w.RecordCount();
        int n = 0;
        for (w.First(); !w.Eof() && n < 30; w.Next(), ++n)
            for (const KvnField* f : w.Fields())
                if (f->FieldKind() == KvnFieldKind::Calculated)
                    (void)f->AsString();
    };
    const bench::Alternated trzydziesci = bench::Alternate(kPairs, bazowe, pierwsze);
    const bench::Alternated otwarcie = bench::Alternate(kPairs, bazowe, [&] { dm.WykazLekowOtworz(o); });
    std::printf("MedicineSearchBench: %d opakowań, wyszukanych %d; mediana z %d par\n", kPakiety, wiersze,
                kPairs);
    bench::PrintRatio("Pharmindex search, first 30 rows with fields / joined select", trzydziesci, 3);
    std::printf("  nasze %.2f ms (cel < 1000 ms)\n", trzydziesci.oursMs);
    bench::PrintRatio("Pharmindex search, full open / joined select", otwarcie);
    bench::PrintCounts("one search to its first 30 rows", pierwsze);

    // One package as the description dialog prepares it: its own module, the dictionaries, the
    // package with every field, its reimbursements.
    const QString pakiet = QString::number(kNaLek + 1);
    const auto opis = [&] {
        TdmPharmindex d;
        d.OdczytSlownikow();
        d.WykazLekowOtworz(pakiet);
        TKvnClientDataSet r;
        TdmPharmindex::PolaRefundacji(r);
        r.CreateDataSet();
        d.Refundacja(r);
        for (const KvnField* f : d.WykazLekow()->Fields())
            (void)f->AsString();
    };
    const bench::Alternated jeden = bench::Alternate(
        kPairs,
        [&] {
            bench::BareRows(bare, QStringLiteral("SELECT * FROM PHI_DrugForms WHERE PackageId = ?"),
                            {pakiet.toInt()}, [](bench::BareStatement& s) { (void)s.ReadBlobs(); });
        },
        opis);
    bench::PrintRatio("one package's description / its select", jeden);
    std::printf("  nasze %.2f ms (cel < 100 ms)\n", jeden.oursMs);

    // The ATC tree, built by the window from the module's open PHI_Atc.
    const auto drzewo = [&] {
        KvnModalScope modal;
        modal.Next([](QWidget&) { return false; });
        QPointer<TtrSeekPhiATC> okno;
        QString kod;
        SeekInTreeWithArgs(okno, {}, &dm, true, kod);
    };
    const bench::Alternated atc = bench::Alternate(
        kPairs,
        [&] {
            bench::BareRows(bare,
                            QStringLiteral("SELECT * FROM PHI_Atc WHERE Status = 'active' ORDER BY AtcCode"));
        },
        drzewo);
    bench::PrintRatio("ATC tree of its codes / select of PHI_Atc", atc);
    std::printf("  nasze %.2f ms (cel < 300 ms)\n", atc.oursMs);

    TdmBazyLekow bazy;
    TKvnOpenDataObject b;
    b.FieldByName(QStringLiteral("RodzajBazy"))->SetAsInteger(1);
    b.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QStringLiteral("zri"));
    int bazyl = 0;
    const bench::Alternated trzy = bench::Alternate(
        kPairs,
        [&] {
            bench::BareRows(bare,
                            QStringLiteral("SELECT BK.* FROM Bazyl_kody BK WHERE BK.Typ = ? AND (BK.Nazwa "
                                           "CONTAINING ? OR BK.Nazwa_mn CONTAINING ?) ORDER BY BK.Nazwa, "
                                           "BK.Lp, BK.Postac"),
                            {QStringLiteral("BAZYL"), QStringLiteral("ZRI"), QStringLiteral("ZRI")});
        },
        [&] {
            bazy.WykazLekowOtworz(b);
            KvnDataSet& w = *bazy.WykazLekow();
            bazyl = w.RecordCount();
            int n = 0;
            for (w.First(); !w.Eof() && n < 30; w.Next(), ++n)
                (void)w.FieldByName(QStringLiteral("PRODUCENT")).AsString();
        });
    std::printf("  BAZYL: %d wierszy, wyszukanych %d\n", kBazyl, bazyl);
    bench::PrintRatio("three-letter BAZYL search / its select", trzy);
    std::printf("  nasze %.2f ms (cel < 500 ms)\n", trzy.oursMs);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::Offscreen, [&] {
        TKvnProgram program;
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("MedicineSearchBench.fdb"), Generate);
        bench::RequiredSession session(options.database, &program);
        Zmierz(options);
        return 0;
    });
}
