// Placeholder: the instrument simulator replaces this file.
int main() { return 2; }
