-- The waiting lists of the admission room: an operating block with two rooms (planned operations
-- a day 4 and 2) and its surgeon, the usual stay on the internal ward, the stay types with their
-- planned lengths, and two more holidays that the entry dialog's calendars show as free days.
-- Keys 4300-4309.

INSERT INTO ZAKLADY (KLUCZ, IDENT, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, DANE, UTWORZYL, UTWORZONO)
VALUES (4300, 'BLOK', 'Blok Operacyjny', 'B', 'T', 'T',
        '[SaleBlokuOperacyjnego]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'S1' || ASCII_CHAR(9) || 'Sala nr 1' ||
        ASCII_CHAR(9) || '4' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'S2' || ASCII_CHAR(9) || 'Sala nr 2' ||
        ASCII_CHAR(9) || '2' || ASCII_CHAR(13) || ASCII_CHAR(10),
        1, CURRENT_TIMESTAMP);

INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, GRUPA, SYMBOL, PESEL, DATAURODZENIA, AKTYWNA, UTWORZYL, UTWORZONO)
VALUES (4301, 'Mazur', 'Piotr', 'M', 'L', '4123456', '72030510115', '1972-03-05', 'T', 1, CURRENT_TIMESTAMP);
INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP, UTWORZYL, UTWORZONO) VALUES (4301, 4300, 'Z', 1, CURRENT_TIMESTAMP);

UPDATE ZAKLADY SET DANE = COALESCE(DANE, '') || ASCII_CHAR(13) || ASCII_CHAR(10) || '[Domyslne]' || ASCII_CHAR(13) ||
                          ASCII_CHAR(10) || 'DlugoscPobytu=7' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 103;

UPDATE Systemu_dane SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[TypyPobytowSzpitalnych]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '1;Planowy;5' || ASCII_CHAR(13) ||
    ASCII_CHAR(10) || '2;Nagły;10' || ASCII_CHAR(13) || ASCII_CHAR(10) || '3;Jednodniowy;1' || ASCII_CHAR(13) ||
    ASCII_CHAR(10);

INSERT INTO Swieta (DATA) VALUES ('2028-01-01');
INSERT INTO Swieta (DATA) VALUES ('2028-01-06');
