-- The counters of the books (the hospital's, the wards', the clinics' and the laboratories' books,
-- one row of NUMERYKSIAG per year, unit and kind) are protected like the numbered series': the
-- numbering service steps and sets them through these two procedures, which keep a counter inside
-- the range of the books' numbers (INTEGER), so that no counter can be pushed to where the next
-- number overflows for every workstation.

SET TERM ^ ;
-- Steps the book's counter by one, which locks its row until the caller's transaction ends, and
-- makes the row when the book has none. BYLO is the counter before the step (0 for a new row),
-- ISTNIAL whether the row was there. A counter at the top of the range is not stepped: the number
-- after it could not be stored.
CREATE OR ALTER PROCEDURE KROK_KSIEGI (ROK INTEGER, ZAKLAD INTEGER, RODZAJ VARCHAR(1))
RETURNS (BYLO BIGINT, ISTNIAL SMALLINT)
AS
BEGIN
  IF (ROK IS NULL OR ZAKLAD IS NULL OR TRIM(COALESCE(RODZAJ, '')) = '') THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
  BYLO = NULL;
  UPDATE NUMERYKSIAG SET NUMER = COALESCE(NUMER, 0) + IIF(COALESCE(NUMER, 0) < 2147483647, 1, 0)
    WHERE ROK = :ROK AND ZAKLAD = :ZAKLAD AND RODZAJ = :RODZAJ
    RETURNING COALESCE(OLD.NUMER, 0) INTO :BYLO;
  IF (BYLO IS NULL) THEN
  BEGIN
    INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (:ROK, :ZAKLAD, :RODZAJ, 1);
    BYLO = 0;
    ISTNIAL = 0;
  END
  ELSE
    ISTNIAL = 1;
  IF (BYLO >= 2147483647) THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
END^

-- Sets the counter of a book (a number typed or given, the largest number the book holds, or a
-- counter corrected in the books' maintenance).
CREATE OR ALTER PROCEDURE USTAW_LICZNIK_KSIEGI (ROK INTEGER, ZAKLAD INTEGER, RODZAJ VARCHAR(1), NUMER BIGINT)
AS
BEGIN
  IF (NUMER IS NULL OR NUMER < 0 OR NUMER > 2147483647) THEN
    EXCEPTION E_NUMER_SERII_ZAKRES;
  UPDATE NUMERYKSIAG SET NUMER = :NUMER WHERE ROK = :ROK AND ZAKLAD = :ZAKLAD AND RODZAJ = :RODZAJ;
END^
SET TERM ; ^

GRANT SELECT, INSERT, UPDATE ON NUMERYKSIAG TO PROCEDURE KROK_KSIEGI;
GRANT SELECT, UPDATE ON NUMERYKSIAG TO PROCEDURE USTAW_LICZNIK_KSIEGI;
