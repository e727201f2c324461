-- The grid database as it ships: the build turns this file into share/quillbin/Resources/Actions.qbdb,
-- which the application copies into the support folder on first launch.
PRAGMA user_version = 3;

CREATE TABLE categories (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

INSERT INTO categories (id, name) VALUES (1, 'Folders / Apps');
INSERT INTO categories (id, name) VALUES (2, 'Actions');

CREATE TABLE actions (
    id INTEGER PRIMARY KEY,
    name TEXT,
    services_key TEXT,
    type TEXT,
    position INTEGER,
    category_id INTEGER,
    bundled_icon TEXT,
    using_default_icon INTEGER
);

CREATE TABLE action_variables (
    action_id INTEGER,
    variable_name TEXT,
    variable_value,
    variable_value_blob BLOB
);

CREATE INDEX action_variables_action_id ON action_variables (action_id);
