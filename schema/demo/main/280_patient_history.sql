-- Demo data of the patient history browser: Helena Kamińska (107), whose stay on the internal
-- ward ended yesterday, saw her family doctor a month earlier, who wrote his observations and an
-- information for the referring doctor, and went to rehabilitation, whose unit shows the page
-- "Rehabilitacja".

INSERT INTO ZAKLADY (KLUCZ, IDENT, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, TYPODDZIALU, UTWORZYL, UTWORZONO)
VALUES (2801, 'REH', 'Poradnia Rehabilitacyjna', 'P', 'T', 'T', 'R', 1, CURRENT_TIMESTAMP);

INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, TYPWIZYTY, ZGL_DATA, ZGL_ZAKLAD, UTWORZYL, UTWORZONO)
VALUES (2810, 107, 'A', 'P', DATEADD(-30 DAY TO CURRENT_DATE) + TIME '09:30', 104, 1, CURRENT_TIMESTAMP);
INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, TYPWIZYTY, ZGL_DATA, ZGL_ZAKLAD, UTWORZYL, UTWORZONO)
VALUES (2811, 107, 'A', 'P', DATEADD(-20 DAY TO CURRENT_DATE) + TIME '11:00', 2801, 1, CURRENT_TIMESTAMP);

INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, NUMER, CHOROBAZAS1,
  INFORMACJADLAKIERUJACEGO, DANE, UTWORZYL, UTWORZONO)
VALUES (2820, 107, 2810, 104, 1, DATEADD(-30 DAY TO CURRENT_DATE) + TIME '09:30', 1, 'I10', 'T',
  '[Inne.Rozpoznanie]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '.Nadciśnienie tętnicze' || ASCII_CHAR(13) ||
  ASCII_CHAR(10) || '[Inne.WywiadLekarski]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
  '.Bóle głowy i duszność wysiłkowa od dwóch tygodni.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
  '[Inne.BadanieLekarskie]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '.RR 170/100, osłuchowo bez zmian.' ||
  ASCII_CHAR(13) || ASCII_CHAR(10) || '[Inne.Leczenie]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
  '.Skierowanie na oddział chorób wewnętrznych.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
  '[LekKier.LK_opis]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '.Konsultacja z pomiarem ciśnienia.' ||
  ASCII_CHAR(13) || ASCII_CHAR(10) || '[LekKier]' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
  'LK_skier_spec_gdzie=Oddział Chorób Wewnętrznych' || ASCII_CHAR(13) || ASCII_CHAR(10),
  1, CURRENT_TIMESTAMP);
INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, NUMER, CHOROBAZAS1, DANE,
  UTWORZYL, UTWORZONO)
VALUES (2821, 107, 2811, 2801, 1, DATEADD(-20 DAY TO CURRENT_DATE) + TIME '11:00', 1, 'M17',
  '[Rehabilitacja]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'RehPilnosc=planowy' || ASCII_CHAR(13) ||
  ASCII_CHAR(10) || 'RehIlosc1=10' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'RehCelZabiegow=Poprawa chodu' ||
  ASCII_CHAR(13) || ASCII_CHAR(10) || 'RehOkolica1=Kolano lewe' || ASCII_CHAR(13) || ASCII_CHAR(10),
  1, CURRENT_TIMESTAMP);
