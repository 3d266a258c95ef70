-- Closing the month on the demo chart: cost centres of the internal ward and the admission room
-- under 501 and 490, an auxiliary register of patient-days by unit, an automaton of three
-- definitions, and an interest table of the statutory rate.

INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) VALUES (4030, EXTRACT(YEAR FROM CURRENT_DATE), 'A', 'M', 4021, 103, 'Oddział Chorób Wewnętrznych', '03', '');
INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) VALUES (4031, EXTRACT(YEAR FROM CURRENT_DATE), 'A', 'M', 4021, 102, 'Izba Przyjęć', '02', '');
INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) VALUES (4032, EXTRACT(YEAR FROM CURRENT_DATE), 'A', 'M', 4020, 103, 'Oddział Chorób Wewnętrznych', '03', '');
INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, BILANS) VALUES (4033, EXTRACT(YEAR FROM CURRENT_DATE), 'A', 'M', 4020, 102, 'Izba Przyjęć', '02', '');

-- Patient-days of the month by unit.
INSERT INTO DefEwidencjiPomocniczej (IDENT, TYP) VALUES ('OSOBODNI', 'M');
INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('OSOBODNI', 103, EXTRACT(YEAR FROM CURRENT_DATE), EXTRACT(MONTH FROM CURRENT_DATE), 620);
INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES ('OSOBODNI', 102, EXTRACT(YEAR FROM CURRENT_DATE), EXTRACT(MONTH FROM CURRENT_DATE), 180);

-- The automaton: depreciation carried to cost settlement, salaries spread over the units by
-- patient-days, and the units' costs of 501 settled unit by unit onto 490.
INSERT INTO AutomatyPK (KLUCZ, ROK, PODMIOT_FINANSOWY, NAZWA) VALUES (4700, EXTRACT(YEAR FROM CURRENT_DATE), 0, 'Zamknięcie miesiąca');
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, AUTOMATPK, LP, TYP, RODZAJ, NAZWA, KLUCZE, STRONA) VALUES (4701, EXTRACT(YEAR FROM CURRENT_DATE), 4700, 1, 'A', 'M_W', 'Przeksięgowanie amortyzacji', ';004006;', 'M');
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, STRONA) VALUES (4701, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'A', 'Ksg', ';004020;', 'W');
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, AUTOMATPK, LP, TYP, RODZAJ, NAZWA, KLUCZE, STRONA) VALUES (4702, EXTRACT(YEAR FROM CURRENT_DATE), 4700, 2, 'A', 'M_W', 'Wynagrodzenia wg osobodni', ';004010;', 'M');
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, TYPDOTYCZY, STRONA, DANE) VALUES (4702, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'A', 'KEM', '501-??', 'M', 'W', '[Dekretacja]
EwidencjaPomocnicza=OSOBODNI
');
INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, AUTOMATPK, LP, TYP, RODZAJ, NAZWA, SZABLON, TYPDOTYCZY, STRONA) VALUES (4703, EXTRACT(YEAR FROM CURRENT_DATE), 4700, 3, 'A', 'M_SW', 'Rozliczenie kosztów ośrodków', '501-??', 'M', 'M');
INSERT INTO PozDefinicjiDokKsiegowych (DEFINICJA, ROK, LP, IDENT, OPERACJA, SZABLON, TYPDOTYCZY, STRONA) VALUES (4703, EXTRACT(YEAR FROM CURRENT_DATE), 1, 'A', 'WWK', '490-??', 'M', 'W');

-- The statutory interest for the firms' receivables.
INSERT INTO Odsetki (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'U', 0, '2023-10-05', 11.25);
INSERT INTO Odsetki (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'U', 0, '2025-05-08', 10.75);
INSERT INTO Odsetki (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'U', 0, '2025-07-03', 10.50);
