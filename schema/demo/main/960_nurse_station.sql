-- The nurse station: beside the standing nurse order of stay 201 (7303) a one-off one for today,
-- a dressing change, that the ward's nurse carries out as a procedure from her orders list.

INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, TYP, RODZAJ, STAN, DATA, NA_KIEDY,
                      PROCEDURA, UWAGI, UTWORZYL, UTWORZONO)
VALUES (9601, 101, 201, 1, 103, 103, 101, 'P', 'J', 'D', CAST(CURRENT_DATE AS TIMESTAMP),
        CAST(CURRENT_DATE AS TIMESTAMP), 706, 'Zmiana opatrunku rany pooperacyjnej', 1, CURRENT_TIMESTAMP);
