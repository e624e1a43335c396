#pragma once

class Settings;

// "tarnelo --definir-senha-servico": asks on the terminal for the new service
// password twice, without showing it, and writes its argon2id hash into the
// settings file. Returns the program's exit status (0 when written).
int setServicePasswordCommand(Settings &settings);
