-- The demo's rows carry keys chosen by hand (up to the 9000s); every key sequence still below them
-- starts above, so a row a user adds never meets a demo row's key. Runs after every other demo script.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE NAZWA VARCHAR(63);
  DECLARE WARTOSC BIGINT;
BEGIN
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
        AND (RDB$GENERATOR_NAME STARTING WITH 'DAJ_' OR RDB$GENERATOR_NAME STARTING WITH 'GEN_'
             OR RDB$GENERATOR_NAME = 'GET_UNIQUE_KEY_GEN')
      INTO :NAZWA DO
  BEGIN
    EXECUTE STATEMENT 'SELECT GEN_ID("' || NAZWA || '", 0) FROM RDB$DATABASE' INTO :WARTOSC;
    IF (WARTOSC < 20000) THEN
      EXECUTE STATEMENT 'ALTER SEQUENCE "' || NAZWA || '" RESTART WITH 20000';
  END
END^
SET TERM ; ^
