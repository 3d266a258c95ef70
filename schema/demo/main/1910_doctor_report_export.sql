-- The ward's doctor exports his printouts (the medical history, the discharge card, the sick-leave
-- certificate) to PDF and the other formats, as the ward's printouts are meant to be used; the
-- right of the whole installation is held on its own tab.
INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC)
SELECT 101, 'O', 'U', 'ADMINISTRACYJNE', 0, 'EXPORTRAPORT', 'YES' FROM RDB$DATABASE
WHERE NOT EXISTS (SELECT 1 FROM Prawa_uzytkownikow U WHERE U.OSOBA = 101 AND U.KTO = 'O'
                  AND U.ZAKLADKA = 'ADMINISTRACYJNE' AND U.PRAWO = 'EXPORTRAPORT');
