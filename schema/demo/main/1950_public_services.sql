-- What the demo's documents for P1 need besides the credentials: the installation firm's
-- identifiers in the register of providers (made-up values of the demo, no real provider's), its
-- telephone, the internal ward's and the clinic's codes and telephones, and the demo doctor's
-- kind of staff and telephone. The credentials themselves (the WS-Security and TLS certificates,
-- the e-ZLA user and their passwords) are made at each start of the local stand-ins of the
-- services (scripts/run-standins.sh) and never stored here. Values set by the site stay.

UPDATE Firmy SET P1_OID = '2.16.840.1.113883.3.4424.2.7.9999' WHERE KLUCZ = 1 AND P1_OID IS NULL;
UPDATE Firmy SET KSIEGA_REJESTROWA = '000000099999' WHERE KLUCZ = 1 AND KSIEGA_REJESTROWA IS NULL;
UPDATE Firmy SET TYP_SWD = 'PL' WHERE KLUCZ = 1 AND TYP_SWD IS NULL;
UPDATE Firmy SET ADRTELEFON = '12 345 67 89' WHERE KLUCZ = 1 AND ADRTELEFON IS NULL;

UPDATE Zaklady SET JEDNOSTKA = '01' WHERE KLUCZ = 103 AND JEDNOSTKA IS NULL;
UPDATE Zaklady SET NRJEDNOSTKI = '001' WHERE KLUCZ = 103 AND NRJEDNOSTKI IS NULL;
UPDATE Zaklady SET TELEFON = '12 345 67 03' WHERE KLUCZ = 103 AND TELEFON IS NULL;
UPDATE Zaklady SET JEDNOSTKA = '02' WHERE KLUCZ = 104 AND JEDNOSTKA IS NULL;
UPDATE Zaklady SET NRJEDNOSTKI = '002' WHERE KLUCZ = 104 AND NRJEDNOSTKI IS NULL;
UPDATE Zaklady SET TELEFON = '12 345 67 04' WHERE KLUCZ = 104 AND TELEFON IS NULL;

UPDATE Osoby SET TYP_PERSONELU = '11' WHERE KLUCZ = 101 AND TYP_PERSONELU IS NULL;
UPDATE Osoby SET SLBTELEFON = '600 100 200' WHERE KLUCZ = 101 AND SLBTELEFON IS NULL;
