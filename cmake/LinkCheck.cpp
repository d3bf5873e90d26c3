// The program of a layer's link check: it links the whole of one layer's library with only the
// libraries that layer may use, so that a call against the layers is an undefined reference.
int main() {
    return 0;
}
