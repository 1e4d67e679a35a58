// Password boxes that show every typed character as one chosen character, whatever the style's
// own mask character is (the login windows and the password question of a remark).
#pragma once

class QLineEdit;

// Shows every typed character of a box as the given character.
void SetMaskCharacter(QLineEdit* box, char mask);
