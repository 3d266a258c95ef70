-- Demo prescription numbers: the łódzkie NFZ branch (05) as the installation's branch, and a pool of
-- a hundred numbers for Dr Wiśniewski, the next free one the first, so that a prescription can be
-- numbered at once.

UPDATE Systemu_dane SET ZMIENNE = REPLACE(ZMIENNE, '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10), '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'KCh=05' || ASCII_CHAR(13) || ASCII_CHAR(10))
WHERE KLUCZ = 1 AND ZMIENNE CONTAINING '[Domyslne]' AND ZMIENNE NOT CONTAINING 'KCh=';

INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY, POCZATEK, UTWORZYL, UTWORZONO)
VALUES (1, '05', 101, NULL, 5000000001, 5000000100, 5000000001, CURRENT_TIMESTAMP, '8', '02', 1, CURRENT_TIMESTAMP);
