-- Demo data of a stay's NFZ side: the stay discharged yesterday on the internal ward was reported
-- to NFZ once (its message history shows it), the administrator may browse the patients' history
-- on that ward and has an e-WUŚ login whose password he sets himself ("Zmiana hasła do systemu
-- e-WUŚ"; the installation key file of [INSTALACJA] PlikKlucza must exist).

INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC)
VALUES (1, 'O', 'U', 'ODDZIALY', 103, 'HISTORIACHOROBY', 'YES');

UPDATE Osoby SET PRAWA = COALESCE(PRAWA, '') || ASCII_CHAR(13) || ASCII_CHAR(10) || '[EWUS]' ||
  ASCII_CHAR(13) || ASCII_CHAR(10) || 'USR=demo-ewus' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 1;

INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ, OSTATNI_LP_NFZ, OSTATNIO_WYSLANE)
VALUES (2500, 107, 205, 0, 'S', 'W', 1, CURRENT_TIMESTAMP);
INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, RODZAJ, UTWORZONO, XML)
VALUES (2500, 1, 'NFZ', CURRENT_TIMESTAMP,
  '<?xml version="1.0" encoding="utf-8"?><komunikat typ="SZP" nazwa="Rozliczenie pobytu"><pobyt id="205" numer="5"><swiadczenie kod="5.51.01" ilosc="1"/></pobyt></komunikat>');
