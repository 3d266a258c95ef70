-- The demo register's classification grows to two codes in each of its two groups, the USG's
-- depreciation is split between two cost accounts of this year, and the chart gets an account of
-- fixed assets by asset, so that the account choice offers the asset look-up. Keys 16300-16309.

INSERT INTO KlasyfikacjaSrodkow (GRUPA, KST, NAZWA) VALUES ('8', '808', 'Narzędzia, przyrządy, ruchomości i wyposażenie');
INSERT INTO KlasyfikacjaSrodkow (GRUPA, KST, NAZWA) VALUES ('4', '487', 'Zespoły komputerowe');

INSERT INTO KontaSrodkow (SRODEKTRWALY, ROK, LP, TYPDOTYCZY, DOTYCZY, KLUCZE, PROCENT, PODMIOT_FINANSOWY, STRONA, UTWORZYL, UTWORZONO)
VALUES (9530, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'M', 103, ';004022;', 60, 0, '', 1, CURRENT_TIMESTAMP);
INSERT INTO KontaSrodkow (SRODEKTRWALY, ROK, LP, TYPDOTYCZY, DOTYCZY, KLUCZE, PROCENT, PODMIOT_FINANSOWY, STRONA, UTWORZYL, UTWORZONO)
VALUES (9530, EXTRACT(YEAR FROM CURRENT_DATE), 2, '', 0, ';004021;', 40, 0, '', 1, CURRENT_TIMESTAMP);

INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS)
VALUES (16300, EXTRACT(YEAR FROM CURRENT_DATE), 'K', 'S', 4000, 0, 'Środki trwałe', '010', 'A');
INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS)
VALUES (16301, EXTRACT(YEAR FROM CURRENT_DATE), 'K', 'R', 16300, 0, 'Środek trwały', '', '');

-- The asset states, groups and kinds the look-up's lists and the register's descriptions show.
UPDATE Systemu_dane SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[StanSrodka]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'C=Czynny' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    'N=Nieczynny' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'L=Zlikwidowany' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '[GrupySrodkow]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '4=Maszyny, urządzenia i aparaty ogólnego zastosowania' ||
    ASCII_CHAR(13) || ASCII_CHAR(10) || '8=Narzędzia, przyrządy, ruchomości i wyposażenie' || ASCII_CHAR(13) ||
    ASCII_CHAR(10) || '[PodzialSrodkowKsiegowy]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
    '1=Wartości niematerialne i prawne' || ASCII_CHAR(13) || ASCII_CHAR(10) || '2=Wyposażenie' || ASCII_CHAR(13) ||
    ASCII_CHAR(10) || '3=Rozliczenie kosztów w czasie' || ASCII_CHAR(13) || ASCII_CHAR(10);
