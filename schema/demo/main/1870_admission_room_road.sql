-- The admission room's road for the demo doctor: he registers the patients who come without a
-- card ("Nowy" needs the patients' right NEW, not EDIT alone), and the visit offers the modes of
-- arrival ("Tryb"), which the built-in texts leave empty since every installation keeps its own
-- list; '3' (the room's default without an admission order) and '6' (with one) among them.

UPDATE Prawa_uzytkownikow SET WARTOSC = 'NEW'
WHERE OSOBA = 101 AND KTO = 'O' AND ZAKLADKA = 'MEDYCYNA' AND DOTYCZY = 0 AND PRAWO = 'PACJENCI';

UPDATE Systemu_dane SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '[TrybZgloszenia2002]' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '1=Przyjęcie planowe' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '2=Przyjęcie w trybie nagłym w wyniku przekazania przez zespół ratownictwa medycznego' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '3=Przyjęcie w trybie nagłym - inne przypadki' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '4=Przyjęcie w trybie nagłym bez skierowania' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '5=Przyjęcie noworodka w wyniku porodu w tym szpitalu' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '6=Przyjęcie planowe na podstawie skierowania' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '7=Przyjęcie planowe poza kolejnością, zgodnie z uprawnieniem ustawowym' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '8=Przyjęcie planowe inne niż na podstawie skierowania' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '9=Przyjęcie przymusowe' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '10=Przyjęcie na podstawie postanowienia sądu' || ASCII_CHAR(13) || ASCII_CHAR(10)
    || '11=Przyjęcie na podstawie karty diagnostyki i leczenia onkologicznego' || ASCII_CHAR(13) || ASCII_CHAR(10)
WHERE KLUCZ = 1;
