-- The admission room: its doctor works there too, so that he is offered as the admitting and the
-- referring doctor, and the internal ward has a free bed for men, so that a man is admitted there
-- without the question about beds.
INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP, UTWORZYL, UTWORZONO) VALUES (101, 102, 'Z', 1, CURRENT_TIMESTAMP);
INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN, PLEC, ZAKLAD) VALUES (409, 'A', '101', '4', 'W', 'M', 103);
