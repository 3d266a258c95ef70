-- Jan Łukasik's results of yesterday were taken during his stay on the internal ward: they belong
-- to it, so the stay record's "Pobranie wyników badań laboratoryjnych" lists them; those of eight
-- days ago, before the admission, belong to no stay.
UPDATE HISTORIA SET POBYT = 201 WHERE KLUCZ IN (7203, 7204) AND PACJENT = 101;
