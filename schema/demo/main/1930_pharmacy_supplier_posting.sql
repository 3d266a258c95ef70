-- The ward pharmacy's receipt and posting roads on the demo: a wholesaler the receipts window picks
-- as the seller, a stock account of drugs in the chart, and posting lines of the ward's issues that
-- balance both their sides and the cost circle. The issue moves the drugs from stock (310) to the
-- costs by kind (402) and, for the receiving unit, to its costs of activity (501 by unit) against
-- the cost settlement (490 by unit); 490 and 501 are kept by unit, so a line on either names the
-- unit and a line on the bare account posts nothing.

INSERT INTO FIRMY (KLUCZ, GRUPA, NAZWA, NAZWA1, SKROT, VAT, NIP, NIPBEZKRESEK, UE_KRAJ, ADRKRAJ, ADRMIEJSCOWOSC,
  ADRKODPOCZTOWY, ADRULICA, ADRDOM, AKTYWNA, UTWORZYL, UTWORZONO)
SELECT 19301, 'D', 'Hurtownia Leków Farmed', 'Hurtownia Leków Farmed Sp. z o.o.', 'FARMED', 'T', '777-123-45-67',
       '7771234567', 'PL', 'Polska', 'Kraków', '30-218', 'Zielna', '12', 'T', 1, CURRENT_TIMESTAMP
FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM FIRMY WHERE KLUCZ = 19301);

INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS)
SELECT 19302, EXTRACT(YEAR FROM CURRENT_DATE), 'K', 'S', 4000, 0, 'Leki i materiały medyczne', '310', 'A'
FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM SkladnikiKont WHERE ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND SYMBOL = '310' AND NADRZEDNY = 4000);

-- The purchase of drugs raises the stock against the supplier's account.
UPDATE PozDefinicjiDokKsiegowych SET SZABLON = '310'
WHERE DEFINICJA = 17101 AND ROK = EXTRACT(YEAR FROM CURRENT_DATE) AND LP = 1 AND SZABLON = '402';
UPDATE PozDefinicjiDokKsiegowych SET SZABLON = '201-K', TYPDOTYCZY = 'K', DOTYCZY = 0
WHERE DEFINICJA = 17101 AND ROK = EXTRACT(YEAR FROM CURRENT_DATE) AND LP = 2 AND SZABLON = '490';

-- The issues: four lines in place of the two that named the bare 490.
DELETE FROM PozDefinicjiDokKsiegowych
WHERE DEFINICJA IN (17102, 17103) AND ROK = EXTRACT(YEAR FROM CURRENT_DATE) AND LP IN (1, 2)
  AND SZABLON IN ('490', '402') AND COALESCE(TYPDOTYCZY, '') = '';
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, TYPDOTYCZY, DOTYCZY, STRONA, DANE,
  UTWORZYL, UTWORZONO)
SELECT D.KLUCZ, D.ROK, L.LP, L.IDENT, 'Ksg', L.SZABLON, NULLIF(L.TYPDOTYCZY, ''), 0, L.STRONA,
       '[Dekretacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kwota=_D-' || ASCII_CHAR(13) || ASCII_CHAR(10), 1,
       CURRENT_TIMESTAMP
FROM DefinicjeDokKsiegowych D
CROSS JOIN (SELECT 1 AS LP, CAST('A' AS VARCHAR(5)) AS IDENT, CAST('402' AS VARCHAR(40)) AS SZABLON,
                   CAST('' AS VARCHAR(1)) AS TYPDOTYCZY, CAST('W' AS VARCHAR(1)) AS STRONA FROM RDB$DATABASE
            UNION ALL SELECT 2, 'B', '310', '', 'M' FROM RDB$DATABASE
            UNION ALL SELECT 3, 'C', '501-??', 'M', 'W' FROM RDB$DATABASE
            UNION ALL SELECT 4, 'D', '490-??', 'M', 'M' FROM RDB$DATABASE) L
WHERE D.KLUCZ IN (17102, 17103) AND D.ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND NOT EXISTS (SELECT 1 FROM PozDefinicjiDokKsiegowych P WHERE P.DEFINICJA = D.KLUCZ AND P.ROK = D.ROK
                  AND P.LP = L.LP);

-- The demo's internal issue goes to the ward's own patients' rooms, as an issue names its unit.
UPDATE OBROTYMAGAZYNU SET ZAKLAD_PRZYJ = 103 WHERE KLUCZ = 16142 AND ZAKLAD_PRZYJ IS NULL;
