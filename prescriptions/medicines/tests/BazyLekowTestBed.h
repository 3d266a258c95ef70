#pragma once

#include "testsupport/db/SessionTestBed.h"

// A small drug database of the test's own: five drugs with packages, substances, an ATC tree with
// a broken and a cyclic chain, reimbursements, safety and market rows, the three BAZYL lists with
// producers and the register of medicinal products.
class BazyLekowTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* rows[] = {
            "INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (1, 'Omeprazolum', 'active')",
            "INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (2, 'Ibuprofenum', 'active')",
            "INSERT INTO PHI_Subst (SUBSTID, SUBSTNAME, STATUS) VALUES (3, 'Ibuprofenum retard', 'inactive')",
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (10, 1)",
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (20, 2)",
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (30, 1)",
            "INSERT INTO PHI_Skladniki (DRUGID, SUBSTID) VALUES (30, 3)",
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGATC, DRUGDESCINDICATION, "
            "DRUGDESCACTIVITY, "
            "DRUGTHERCLASS, STATUS) VALUES (10, 'Omeprazol', 900, 'A02BC01' || ASCII_CHAR(10) || 'M01AE01', "
            "'Choroba wrzodowa', '&lt;b&gt;Hamuje&lt;/b&gt; wydzielanie', 'Inhibitory pompy', 'active')",
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, DRUGATC, STATUS) VALUES (20, 'Ibuprom', "
            "'M01AE01', 'active')",
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, DRUGATC, STATUS) VALUES (30, 'Ibuflex', "
            "'A03FA01', 'active')",
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, DRUGATC, STATUS) VALUES (40, 'Łukowa', 'X01', "
            "'active')",
            "INSERT INTO PHI_Drugs (DRUGID, DRUGSHORTNAME, STATUS) VALUES (50, 'O''Brien', 'active')",
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (10, 'A02BC01')",
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (10, 'M01AE01')",
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (20, 'M01AE01')",
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (30, 'A03FA01')",
            "INSERT INTO PHI_Drug_ATC (DRUGID, ATCCODE) VALUES (40, 'X01')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A', 'Przewód "
            "pokarmowy', '1', NULL, 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A02', 'Kwasowość', "
            "'2', 'A', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A02B', 'Wrzody', "
            "'3', 'A02', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A02BC', "
            "'Inhibitory pompy', '4', 'A02B', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A02BC01', "
            "'Omeprazol', '5', 'A02BC', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('M01AE', 'Pochodne "
            "kwasu propionowego', '4', 'M01A', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('M01AE01', "
            "'Ibuprofen', '5', 'M01AE', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('X01', 'Pierwszy', "
            "'1', 'X02', 'active')",
            "INSERT INTO PHI_Atc (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('X02', 'Drugi', "
            "'1', 'X01', 'active')",
            "INSERT INTO PHI_CompanyList (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYCITY, STATUS) VALUES "
            "(900, 'Polfa', 'Polfa Warszawa SA', 'Warszawa', 'active')",
            "INSERT INTO PHI_DiseasePayments (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
            "(1, 'B', 'Bezpłatnie', 'active')",
            "INSERT INTO PHI_DiseasePayments (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
            "(2, 'R', 'Ryczałt', 'active')",
            "INSERT INTO PHI_DiseasePayments (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
            "(5, 'X', 'Inna', 'active')",
            "INSERT INTO PHI_Diseases (DISEASEID, DISEASE, DISEASEDESC, STATUS) VALUES (74, 'Wskazania "
            "leku', 'Opis &lt;i&gt;wskazań&lt;/i&gt;', 'active')",
            "INSERT INTO PHI_Diseases (DISEASEID, DISEASE, DISEASEDESC, STATUS) VALUES (5, 'Reflux', "
            "'Choroba refluksowa', 'active')",
            "INSERT INTO PHI_Prescriptions (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, PRESCRIPTIONTYPEDESC, "
            "STATUS) VALUES (1, 'Rp', 'Wydawany z przepisu lekarza', 'active')",
            "INSERT INTO PHI_pregnancycategory (PREGNANCYCATEGORYID, PREGNANCYCATEGORYNOTES, STATUS) VALUES "
            "(2, 'Kategoria C', 'active')",
            "INSERT INTO PHI_drivingcategory (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES (1, 'Brak "
            "wpływu')",
            "INSERT INTO PHI_marketstatus (MARKETSTATUSID, MARKETSTATUSDESCRIPTION, STATUS) VALUES (1, "
            "'Dostępny w aptekach', 'active')",
            "INSERT INTO PHI_packagesafety (PACKAGEID, DRIVINGID, PREGNANCYID, LACTATIONID, TRIMESTER1ID) "
            "VALUES (100, 1, 2, 2, 9)",
            "INSERT INTO PHI_drugformmarketstatus (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (100, 1, "
            "'active')",
            "INSERT INTO PHI_drugformmarketstatus (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (101, 1, "
            "'inactive')",
            // package, drug, sort, name, dose, form, package, prescription, reimbursed, narcotic, senior,
            // pregnancy, group, status, payments
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, "
            "DRUGFULLNAME, DRUGDOSAGE, "
            "DRUGFORM, DRUGPACKAGE, PRESCRIPTIONTYPEID, ISREIMBURSED, ISNARCPSYCH, SENIOR, CIAZA, "
            "EQUIVALENTGROUPID, "
            "STATUS, PAYMENTDISEASE, PRICE, DDDDOSE, DDDUNIT) VALUES (100, 10, 1, 1, 'Omeprazol', "
            "'Omeprazol<sup>&#174;</sup> 20', '20 mg', 'kaps.', '28 szt.', 1, 1, 0, 'T', 'N', 7, 'active', "
            "'1;74;3,20;2;1' || ASCII_CHAR(10) || '5;5;x;1;0', 12.5, '20', 'mg')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, "
            "DRUGFULLNAME, DRUGDOSAGE, "
            "DRUGFORM, DRUGPACKAGE, PRESCRIPTIONTYPEID, ISREIMBURSED, ISNARCPSYCH, SENIOR, CIAZA, "
            "EQUIVALENTGROUPID, "
            "STATUS) VALUES (101, 10, 1, 2, 'Omeprazol', 'Omeprazol 40', '-', 'kaps.', '14 szt.', 0, 0, 0, "
            "'N', 'T', "
            "7, 'active')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, DRUGFORM, "
            "ISREIMBURSED, "
            "ISNARCPSYCH, SENIOR, CIAZA, STATUS, PRESCRIPTIONTYPEID) VALUES (200, 20, 'Ibuprom', 'Ibuprom', "
            "'tabl.', 1, "
            "1, 'T', 'T', 'active', 1)",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, STATUS) VALUES (300, "
            "30, "
            "'Ibuflex', 'Ibuflex', 'active')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, STATUS) VALUES (301, "
            "30, "
            "'Ibuflex', 'Ibuflex stary', 'inactive')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, STATUS) VALUES (400, "
            "40, "
            "'ŁUKOWA', 'ŁUKOWA maść', 'active')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, STATUS) VALUES (500, "
            "50, "
            "'O''Brien% forte', 'O''Brien% forte', 'active')",
            "INSERT INTO PHI_DrugForms (PACKAGEID, DRUGID, DRUGSHORTNAME, DRUGFULLNAME, STATUS) VALUES (501, "
            "50, "
            "'O''Brien mite', 'O''Brien mite', 'active')",
            "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES ('KSBLOZ', 'P1', 'USP "
            "Zdrowie', 'Polska')",
            "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES ('BAZYL', 'P1', 'US "
            "Pharmacia', 'Polska')",
            "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES ('MZREF', 'P1', "
            "'Nieużywany', 'Polska')",
            "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, BLOZ7, NAZWA, NAZWA_MN, SL_PROD) VALUES ('KSBLOZ', "
            "'K1', 1, '1000001', "
            "'Apap', 'Paracetamolum', 'P1')",
            "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, BLOZ7, NAZWA, NAZWA_MN, SL_PROD) VALUES ('BAZYL', 'B1', "
            "1, '1000001', "
            "'Apap', 'Paracetamolum', 'P1')",
            "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA, NAZWA_MN, SL_PROD, ODPLATNOSC) VALUES ('MZREF', "
            "'5909990000001', 1, 'Apap', 'Paracetamolum', 'P1', '30')",
            "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA, NAZWA_MN, SL_PROD) VALUES ('BAZYL', 'B2', 2, "
            "'Nurofen', "
            "'Ibuprofenum', 'P9')",
            "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU, NAZWASTOSOWANA, "
            "SUBSTANCJECZYNNE, "
            "WIELKOSC, JM) VALUES ('P1', 'O1', '5909990000011', 'P', 'Apap', 'Paracetamolum', "
            "'Paracetamolum', 10, 'tabl.')",
            "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU, NAZWASTOSOWANA, "
            "WIELKOSC, JM) "
            "VALUES ('P2', 'O2', '5909990000028', 'P', 'Nurofen', '-', 20, 'kaps.')",
            "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU) VALUES ('P3', 'O3', "
            "'5909990000035', "
            "'W', 'Weterynaryjny')",
        };
        for (const char* row : rows)
            database->Exec(QString::fromUtf8(row));
    }
};
