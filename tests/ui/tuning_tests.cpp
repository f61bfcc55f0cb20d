// Runs no checks; falling off the end of main returns 0.
int main(){}
