-- The demo administrator's rights on the demo registers: every register of the current year may
-- be written (REJESTRY), its documents accepted (AKCEPTACJA) and invoiced (FAKTURY). Registers of
-- the types that carry no rights (C, L, E, M) and the automata's lines get none.
INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC)
SELECT 1, 'O', P.RODZAJ, P.ZAKLADKA, 0, P.PREFIKS || D.KLUCZ, P.WARTOSC
FROM DefinicjeDokKsiegowych D
CROSS JOIN (SELECT 'F' AS RODZAJ, CAST('REJESTRY' AS VARCHAR(40)) AS ZAKLADKA, CAST('REJESTR_' AS VARCHAR(20)) AS PREFIKS,
                   CAST('NEW' AS VARCHAR(20)) AS WARTOSC FROM RDB$DATABASE
            UNION ALL SELECT 'U', 'AKCEPTACJA', 'AKCEPT_', 'YES' FROM RDB$DATABASE
            UNION ALL SELECT 'F', 'FAKTURY', 'FAKTURY_', 'NEW' FROM RDB$DATABASE) P
WHERE D.ROK = EXTRACT(YEAR FROM CURRENT_DATE)
  AND D.TYP NOT IN ('C', 'L', 'E', 'M', 'A')
  AND NOT EXISTS (SELECT 1 FROM Prawa_uzytkownikow U WHERE U.OSOBA = 1 AND U.KTO = 'O' AND U.ZAKLADKA = P.ZAKLADKA
                  AND U.PRAWO = P.PREFIKS || D.KLUCZ);
