-- Demo registers of the invoicing window over the demo ledger: a sales register of commercial
-- services that offers the demo price list and prints no receipts (no fiscal printer), the
-- register the internal ward issues its invoices in ("RejestrFaktur" of the ward), and a register
-- of advance invoices; the demo administrator may issue invoices in both.

INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, DANE, UTWORZYL, UTWORZONO)
VALUES (1590, EXTRACT(YEAR FROM CURRENT_DATE), 'F', 'FS', 'XXX', 'Faktury usług komercyjnych',
        '[Cenniki]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '101=T' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
        '[Fiskal]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Typ=' || ASCII_CHAR(13) || ASCII_CHAR(10),
        1, CURRENT_TIMESTAMP);
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, UTWORZYL, UTWORZONO)
VALUES (1591, EXTRACT(YEAR FROM CURRENT_DATE), 'F', 'FS', 'ZAL', 'Faktury zaliczkowe', 1, CURRENT_TIMESTAMP);

INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, TYPPOZYCJI, OPERACJA, SZABLON, STRONA, UTWORZYL, UTWORZONO)
SELECT D.KLUCZ, P.ROK, P.LP, P.IDENT, P.TYPPOZYCJI, P.OPERACJA, P.SZABLON, P.STRONA, 1, CURRENT_TIMESTAMP
FROM PozDefinicjiDokKsiegowych P
CROSS JOIN (SELECT 1590 AS KLUCZ FROM RDB$DATABASE UNION ALL SELECT 1591 FROM RDB$DATABASE) D
WHERE P.DEFINICJA = 4100 AND P.ROK = EXTRACT(YEAR FROM CURRENT_DATE);

-- The internal ward invoices in the commercial register.
UPDATE ZAKLADY SET DANE = IIF(COALESCE(DANE, '') CONTAINING '[Domyslne]',
    REPLACE(DANE, '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10),
            '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'RejestrFaktur=1590' || ASCII_CHAR(13) || ASCII_CHAR(10)),
    COALESCE(DANE, '') || '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'RejestrFaktur=1590' || ASCII_CHAR(13) || ASCII_CHAR(10))
WHERE KLUCZ = 103 AND COALESCE(DANE, '') NOT CONTAINING 'RejestrFaktur=';

INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC)
SELECT 1, 'O', P.RODZAJ, P.ZAKLADKA, 0, P.PREFIKS || D.KLUCZ, P.WARTOSC
FROM DefinicjeDokKsiegowych D
CROSS JOIN (SELECT 'F' AS RODZAJ, CAST('REJESTRY' AS VARCHAR(40)) AS ZAKLADKA, CAST('REJESTR_' AS VARCHAR(20)) AS PREFIKS,
                   CAST('NEW' AS VARCHAR(20)) AS WARTOSC FROM RDB$DATABASE
            UNION ALL SELECT 'U', 'AKCEPTACJA', 'AKCEPT_', 'YES' FROM RDB$DATABASE
            UNION ALL SELECT 'F', 'FAKTURY', 'FAKTURY_', 'NEW' FROM RDB$DATABASE) P
WHERE D.KLUCZ IN (1590, 1591) AND D.ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND NOT EXISTS (SELECT 1 FROM Prawa_uzytkownikow U WHERE U.OSOBA = 1 AND U.KTO = 'O' AND U.ZAKLADKA = P.ZAKLADKA
                  AND U.PRAWO = P.PREFIKS || D.KLUCZ);
