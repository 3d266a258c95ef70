-- The internal ward's pharmacy registers of the demo ledger: the purchase of drugs ("PZ;REC"),
-- their administration to patients ("RW;PLP") and the internal issue ("RW;XXX") posted on the
-- drug costs by unit and the ward's stock, so that the definitions window shows them and the
-- posting run posts the ward's documents; the direction of each stock-document kind and the names
-- of the posting sides the definitions window reads.

UPDATE Systemu_dane SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[PrzychodRozchodDokumentu]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'PZ=+' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'MM+=+' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'IP=+' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'ZW=+' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'RW=-' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'MM-=-' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'WZ=-' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'IR=-' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'LT=-' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'P+-=/' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[StronyKsiegowe]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'W=Winien' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'M=Ma' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 1;

INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD, UTWORZYL, UTWORZONO)
SELECT 17101, EXTRACT(YEAR FROM CURRENT_DATE), 'E', 'PZ', 'REC', 'Dekretacja dokumentów Zakup leków', 103, 1,
       CURRENT_TIMESTAMP
FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych WHERE ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND TYP = 'E' AND RODZAJ = 'PZ' AND PODRODZAJ = 'REC' AND ZAKLAD = 103);
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD, UTWORZYL, UTWORZONO)
SELECT 17102, EXTRACT(YEAR FROM CURRENT_DATE), 'E', 'RW', 'PLP', 'Dekretacja dokumentów Podanie pacjentom', 103, 1,
       CURRENT_TIMESTAMP
FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych WHERE ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND TYP = 'E' AND RODZAJ = 'RW' AND PODRODZAJ = 'PLP' AND ZAKLAD = 103);
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, ZAKLAD, UTWORZYL, UTWORZONO)
SELECT 17103, EXTRACT(YEAR FROM CURRENT_DATE), 'E', 'RW', 'XXX', 'Dekretacja dokumentów Rozchód wewnętrzny', 103, 1,
       CURRENT_TIMESTAMP
FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych WHERE ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND TYP = 'E' AND RODZAJ = 'RW' AND PODRODZAJ = 'XXX' AND ZAKLAD = 103);

-- A receipt raises the ward's stock (402 by unit) against the supplier's payable (201 by firm);
-- an issue moves it to the ward's costs (550 by unit).
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, DANE, UTWORZYL, UTWORZONO)
SELECT 17101, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'A', 'Ksg', '402', 'W',
       '[Dekretacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kwota=_D+' || ASCII_CHAR(13) || ASCII_CHAR(10), 1,
       CURRENT_TIMESTAMP FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych WHERE KLUCZ = 17101);
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, DANE, UTWORZYL, UTWORZONO)
SELECT 17101, EXTRACT(YEAR FROM CURRENT_DATE), 2, 'B', 'Ksg', '490', 'M',
       '[Dekretacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kwota=_D+' || ASCII_CHAR(13) || ASCII_CHAR(10), 1,
       CURRENT_TIMESTAMP FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM DefinicjeDokKsiegowych WHERE KLUCZ = 17101);
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, DANE, UTWORZYL, UTWORZONO)
SELECT D.KLUCZ, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'A', 'Ksg', '490', 'W',
       '[Dekretacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kwota=_D-' || ASCII_CHAR(13) || ASCII_CHAR(10), 1,
       CURRENT_TIMESTAMP FROM DefinicjeDokKsiegowych D WHERE D.KLUCZ IN (17102, 17103);
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, STRONA, DANE, UTWORZYL, UTWORZONO)
SELECT D.KLUCZ, EXTRACT(YEAR FROM CURRENT_DATE), 2, 'B', 'Ksg', '402', 'M',
       '[Dekretacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kwota=_D-' || ASCII_CHAR(13) || ASCII_CHAR(10), 1,
       CURRENT_TIMESTAMP FROM DefinicjeDokKsiegowych D WHERE D.KLUCZ IN (17102, 17103);
